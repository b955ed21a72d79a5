// Small Motion-JPEG AVI clips: the course's sample lessons and test clips, playable by the media stack.
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace mjpegavi {

// An AVI file of one video stream whose frames are the JPEG pictures given, shown `fps` per second.
QByteArray write(const std::vector<QByteArray>& jpegFrames, int width, int height, int fps);

// A clip of `seconds` at `fps`: each frame the `background` picture with the frame's time drawn on it.
QByteArray clip(const QImage& background, int seconds, int fps);

} // namespace mjpegavi
