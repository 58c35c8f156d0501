// The time from starting a program to its first frame on an X server (run under Xvfb): the
// program is started, its first top-level window is found as it is mapped, and its middle pixel
// is read every 0.2 ms until it is no longer the unpainted black. Prints the milliseconds, then
// ends the program. Both sides of a comparison are measured the same way.
//
//     DISPLAY=:97 formkit_first_frame dispatchsim
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: formkit_first_frame PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "formkit_first_frame: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    Window window = 0;
    double ms = -1;
    while (ms < 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && window == 0 && !event.xmap.override_redirect)
                window = event.xmap.window;
        }
        if (window != 0) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, window, &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                XImage* image = XGetImage(display, window, attributes.width / 2,
                                          attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
                if (image != nullptr) {
                    const unsigned long pixel = XGetPixel(image, 0, 0);
                    XDestroyImage(image);
                    if (pixel != 0)
                        ms = std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
                }
            }
        }
        if (ms < 0) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "formkit_first_frame: the program ended first\n");
                return 1;
            }
            usleep(200);
        }
    }
    std::printf("%.1f\n", ms);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
