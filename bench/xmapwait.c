/* Starts a program and times, from the exec, its window being mapped and first drawn (run by window_bench.sh).
 *
 *   xmapwait [-t SECONDS] [-f FRAME_LOG] PROGRAM [ARG...]
 *
 * Prints one line "PID MAP_MS FRAME_MS" and exits, leaving the program running (its standard
 * output goes to standard error, so a reader of ours sees the end of our line at once). MAP_MS is when the
 * X server reported the MapNotify of the program's first top-level window (selected on the root
 * window before the fork, so none is missed). FRAME_MS is when the window first shows something
 * drawn: from the map on, three rows of the window are read back every half millisecond until one
 * is not a single colour (what an undrawn or server-cleared window shows); with -f, when FRAME_LOG
 * first holds a line instead (Tessaro's TESSARO_FRAME_LOG, written as a presented frame ends: an
 * OpenGL window under Xvfb reads back black). -1 when not seen in time.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Quiet: the window may go away between the map and a read-back. */
static int ignore_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

/* True when the row at y of the window holds more than one colour. */
static int row_drawn(Display* d, Window w, int width, int y) {
  XImage* img = XGetImage(d, w, 0, y, (unsigned)width, 1, AllPlanes, ZPixmap);
  if (!img) return 0;
  unsigned long first = XGetPixel(img, 0, 0);
  int drawn = 0;
  for (int x = 1; x < width && !drawn; ++x) drawn = XGetPixel(img, x, 0) != first;
  XDestroyImage(img);
  return drawn;
}

/* Waits for the next event up to the deadline; returns 0 on timeout. */
static int next_event(Display* d, XEvent* ev, double deadline) {
  int fd = ConnectionNumber(d);
  while (!XPending(d)) {
    double left = deadline - now_ms();
    if (left <= 0) return 0;
    struct timeval tv = {(time_t)(left / 1e3), (suseconds_t)((left - (time_t)(left / 1e3) * 1e3) * 1e3)};
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    select(fd + 1, &set, NULL, NULL, &tv);
  }
  XNextEvent(d, ev);
  return 1;
}

int main(int argc, char** argv) {
  double timeout_s = 20;
  const char* frame_log = NULL;
  int first = 1;
  while (first + 1 < argc && argv[first][0] == '-') {
    if (strcmp(argv[first], "-t") == 0) timeout_s = atof(argv[first + 1]);
    else if (strcmp(argv[first], "-f") == 0) frame_log = argv[first + 1];
    else break;
    first += 2;
  }
  if (first >= argc) {
    fprintf(stderr, "usage: xmapwait [-t SECONDS] [-f FRAME_LOG] PROGRAM [ARG...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xmapwait: cannot open display %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
    return 2;
  }
  XSetErrorHandler(ignore_errors);
  fcntl(ConnectionNumber(d), F_SETFD, FD_CLOEXEC);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);

  double start = now_ms();
  pid_t pid = fork();
  if (pid < 0) {
    perror("xmapwait: fork");
    return 2;
  }
  if (pid == 0) {
    dup2(2, 1); /* our standard output carries only the result line */
    execvp(argv[first], argv + first);
    perror("xmapwait: exec");
    _exit(127);
  }

  double deadline = start + timeout_s * 1e3, map_ms = -1, frame_ms = -1;
  Window win = 0;
  XEvent ev;
  while (!win && next_event(d, &ev, deadline)) {
    if (ev.type == MapNotify && !ev.xmap.override_redirect) {
      map_ms = now_ms() - start;
      win = ev.xmap.window;
    }
  }
  if (win) {
    while (now_ms() < deadline) {
      struct stat st;
      if (frame_log) {
        if (stat(frame_log, &st) == 0 && st.st_size > 0) {
          frame_ms = now_ms() - start;
          break;
        }
        usleep(500);
        continue;
      }
      XWindowAttributes a;
      if (XGetWindowAttributes(d, win, &a) && a.width > 1 && a.height > 3 &&
          (row_drawn(d, win, a.width, a.height / 4) || row_drawn(d, win, a.width, a.height / 2) ||
           row_drawn(d, win, a.width, a.height * 3 / 4))) {
        frame_ms = now_ms() - start;
        break;
      }
      usleep(500);
    }
  }
  printf("%d %.1f %.1f\n", (int)pid, map_ms, frame_ms);
  XCloseDisplay(d);
  return win ? 0 : 1;
}
