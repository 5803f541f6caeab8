// A page picture as the view paints it: 32-bit BGRA pixels, top row first.
#ifndef CEF_STANDIN_SRC_VIEW_VIEW_FRAME_H_
#define CEF_STANDIN_SRC_VIEW_VIEW_FRAME_H_

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cef_standin {

struct ViewFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Decodes pictures (JPEG or PNG in Base64, as screencast frames carry them)
// with WIC. Made, used and destroyed on one thread, which must have COM
// initialised for as long.
class ViewFrameDecoder {
  public:
    ViewFrameDecoder();
    ~ViewFrameDecoder();
    ViewFrameDecoder(const ViewFrameDecoder&) = delete;
    ViewFrameDecoder& operator=(const ViewFrameDecoder&) = delete;

    // Decodes into |frame|, reusing its pixel memory; on failure |frame| is
    // left in no particular state.
    bool Decode(const std::string& base64, ViewFrame& frame);

  private:
    // Owned: released by the destructor; null when WIC is missing.
    IWICImagingFactory* factory_ = nullptr;
    // The JPEG decoder's class, owned likewise; null when it is missing.
    IClassFactory* jpeg_class_ = nullptr;
    std::vector<BYTE> bytes_;
};

// Paints |frame| at the top left of |dc| and fills the rest of |client| white.
void PaintViewFrame(HDC dc, const RECT& client, const ViewFrame& frame);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_VIEW_VIEW_FRAME_H_
