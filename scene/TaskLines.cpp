// A level without limits writes the same words into its task and its description; the task
// line shows only when it says something of its own (a time or moves left).
#include "scene/TaskLines.h"

void TaskLines::Update() {
  if (!task || !task->text || !description || !description->text) return;
  const bool repeats = !task->text->text.empty() && task->text->text == description->text->text;
  if (task->ActiveSelf() == repeats) task->SetActive(!repeats);
}
