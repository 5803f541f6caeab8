// The floor of any view of the engine's screencast: the least a view must do
// with each picture, measured on the same engine, page and size as the view.
#ifndef TESTS_CEF_STANDIN_VIEW_BENCH_SCREENCAST_FLOOR_H_
#define TESTS_CEF_STANDIN_VIEW_BENCH_SCREENCAST_FLOOR_H_

#include <string>
#include <vector>

#include "picture_measure.h"

// Starts an engine of its own, as the runtime starts it, shows |url| in a
// page of |width| x |height| and takes its screencast with the view's
// settings for |seconds|. Each picture is acknowledged as its decoding
// starts, decoded from Base64 and JPEG on a thread of its own and put once on
// a window of that size when the window paints, on this thread; a picture
// that arrives while another waits replaces it. False when the engine could
// not be driven. The first pictures decoded (Base64 JPEG) are added to
// |recorded|.
bool MeasureScreencastFloor(const char* url, int width, int height, double seconds,
                            PictureFigures& figures, std::vector<std::string>& recorded);

#endif  // TESTS_CEF_STANDIN_VIEW_BENCH_SCREENCAST_FLOOR_H_
