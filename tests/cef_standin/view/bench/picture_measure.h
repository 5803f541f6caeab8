// What the view's and the floor's picture figures are measured with: the
// animated page, a probe of the picture a window shows, and this process's
// CPU time.
#ifndef TESTS_CEF_STANDIN_VIEW_BENCH_PICTURE_MEASURE_H_
#define TESTS_CEF_STANDIN_VIEW_BENCH_PICTURE_MEASURE_H_

#include <windows.h>

#include <atomic>

// A 200 x 200 orange square crossing a dark blue page, 1000 pixels in 2 s.
extern const char kAnimatedPage[];

// Left edge of the animated square in the row y = 100 of what |window|
// shows, or -1; |width| is the window's width.
int SquareLeft(HWND window, int width);

// Counts the new pictures a window shows: one whose square has moved since
// the last one looked at. Looks on one thread; the count is read on any.
class NewPictureCounter {
  public:
    // Looks at |window| as it is now.
    void Look(HWND window, int width);
    int count() const { return count_.load(); }

  private:
    int last_left_ = -2;
    std::atomic<int> count_{0};
};

// User and kernel time of this process so far.
double ProcessCpuSeconds();

// New pictures and this process's CPU time over a stretch of time.
struct PictureFigures {
    int new_pictures = 0;
    double seconds = 0;
    double cpu_seconds = 0;

    double PerSecond() const { return seconds > 0 ? new_pictures / seconds : 0; }
    double CpuMsPerPicture() const {
        return new_pictures > 0 ? cpu_seconds * 1000 / new_pictures : 0;
    }
};

#endif  // TESTS_CEF_STANDIN_VIEW_BENCH_PICTURE_MEASURE_H_
