// The work on each picture alone: pictures recorded from the engine's
// screencast, decoded and put on a window one after the other on one thread,
// without an engine. Its figures, CPU time of this process per picture, do
// not depend on how fast the engine delivers or what else the machine runs.
#ifndef TESTS_CEF_STANDIN_VIEW_BENCH_PICTURE_WORK_H_
#define TESTS_CEF_STANDIN_VIEW_BENCH_PICTURE_WORK_H_

#include <string>
#include <vector>

struct PictureWork {
    double floor_ms = 0;  // the floor's way (floor_picture.h)
    double view_ms = 0;   // the view's own (cef_standin/src/view/view_frame.h)
};

// Measures |pictures| (Base64 JPEG) shown in a window of |width| x |height|;
// false when a picture could not be decoded.
bool MeasurePictureWork(const std::vector<std::string>& pictures, int width, int height,
                        PictureWork& work);

#endif  // TESTS_CEF_STANDIN_VIEW_BENCH_PICTURE_WORK_H_
