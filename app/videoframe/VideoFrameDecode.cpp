// The helper program's side of GrabVideoFrame: libffmpegthumbnailer decodes the frame. Only this
// helper links the video libraries; the programs that run it start without them.

#include "platform/VideoFrame.h"
#include "platform/WriteFully.h"

#include <libffmpegthumbnailer/videothumbnailerc.h>
#include <unistd.h>

#include <string>

namespace platform {

// Decodes a frame from the start of the video (seek 0 percent), fitted to width by height with its
// aspect kept, and writes it to fd as a binary PPM; false when creation, decoding or either write
// fails.
bool WriteVideoFramePpm(const std::string& path, int width, int height, int fd) {
    video_thumbnailer* thumbnailer = video_thumbnailer_create();
    if (!thumbnailer)
        return false;
    image_data* frame = video_thumbnailer_create_image_data();
    bool ok = false;
    if (frame) {
        thumbnailer->thumbnail_image_type = Rgb;
        thumbnailer->maintain_aspect_ratio = 1;
        thumbnailer->seek_percentage = 0;
        video_thumbnailer_set_size(thumbnailer, width, height);
        // The buffer is used only when it holds exactly three bytes per pixel, as P6 with maxval
        // 255 needs: 160 by 90 must give 43200 bytes.
        if (video_thumbnailer_generate_thumbnail_to_buffer(thumbnailer, path.c_str(), frame) == 0 &&
            frame->image_data_width > 0 && frame->image_data_height > 0 &&
            frame->image_data_size ==
                frame->image_data_width * frame->image_data_height * 3) {
            const std::string header = "P6\n" + std::to_string(frame->image_data_width) + " " +
                                       std::to_string(frame->image_data_height) + "\n255\n";
            ok = WriteFully(fd, header.data(), header.size()) &&
                 WriteFully(fd, frame->image_data_ptr,
                            static_cast<size_t>(frame->image_data_size));
        }
        // Freed whether or not the frame was written, and before the thumbnailer that filled it.
        video_thumbnailer_destroy_image_data(frame);
    }
    video_thumbnailer_destroy(thumbnailer);
    return ok;
}

}  // namespace platform
