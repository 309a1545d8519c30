// The colours of the dialog frame, which the framed widgets of the toolkit share: 24-bit RGB for
// the fills and lines, the caption's as the 5-6-5 colour that text takes.
#pragma once
#include <cstdint>

inline constexpr uint32_t kFrameShadow = 0x404040;    // the drop shadow right and below
inline constexpr uint32_t kFrameEdge = 0xDCA668;      // the outer line
inline constexpr uint32_t kFrameFace = 0xFDC589;      // the border band and the caption tab
inline constexpr uint32_t kFrameInnerLine = 0x874B01; // the double line round the panel and the tab
inline constexpr uint32_t kFramePanel = 0xFFE1BF;     // the panel that holds the contents
inline constexpr uint16_t kFrameCaptionText = 0xA302;
