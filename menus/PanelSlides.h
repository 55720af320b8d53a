// The slides shared by the sliding panels: a sheet moved between the local heights of three
// reference objects ([0] hidden, [1] resting, [2] overshoot).
#pragma once
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace PanelSlides {
// The local height of reference `i` (0 when it is missing).
float RefY(const std::vector<SceneObject*>& refs, size_t i);
// Open with a bounce: to the hidden height, then the overshoot, then rest.
Routine BounceOpen(SceneObject* sheet, std::vector<SceneObject*> refs, float speed);
// Close through the overshoot back to the hidden height.
Routine SlideClose(SceneObject* sheet, std::vector<SceneObject*> refs, float speed);
// Shows the panel and its backdrop (child 0), grows the sheet (child 1) and returns the sheet.
SceneObject* ShowPanel(SceneObject* panel);
// Hides the backdrop and slides the sheet straight back to the hidden height, no overshoot.
void CloseStraight(SceneObject* panel, const std::vector<SceneObject*>& refs, float speed);
}  // namespace PanelSlides
