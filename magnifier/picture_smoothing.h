#pragma once

#include <cstdint>
#include <vector>

// The smoothed lens picture, free of Windows: a bilinear enlargement between the centres of the
// source pixels, in integer arithmetic, with the colour filter applied to each row as it is made.
// Pixels are 0xAARRGGBB as in a 32-bit DIB section, rows top down with no gap between them.

struct SourcePicture {
    const std::uint32_t* bits;
    int width;
    int height;
};

class SmoothStretcher {
public:
    // Fills the target (targetW x targetH pixels) with the area (x, y, w, h) of the source: each
    // target pixel mixes the four source pixels around the point it stands for, by 1/256 steps.
    // Neighbours just outside the area are read from the source, the source's own edges are
    // repeated. Areas of one colour stay exactly that colour. The colour filter goes over the source
    // pixels first (the mix of filtered colours is the filtered mix, but for rounding). The top byte
    // of the result is 0. An area wholly outside the source makes nothing: the target is left as it
    // was. The tables and rows are kept between calls of the same sizes.
    void Stretch(const SourcePicture& source, int x, int y, int w, int h, std::uint32_t* target, int targetW,
                 int targetH, int filter);

private:
    void MakeColumns(int sourceW, int x, int w, int targetW);
    // Source row `line` enlarged across, in one of the two row buffers; the buffer that holds `keep`
    // is left alone.
    const std::uint32_t* WideRow(const SourcePicture& source, int line, int keep, int filter);

    // Per target column: the two source columns (relative to m_firstColumn) and the weight of the second.
    std::vector<int> m_left;
    std::vector<int> m_right;
    std::vector<std::uint32_t> m_weight;
    std::vector<std::uint16_t> m_weightLanes;  // m_weight four times each, for the mix of four pixels at once
    std::vector<std::uint32_t> m_span;         // the filtered source pixels of one row, from m_firstColumn on
    std::vector<std::uint32_t> m_wide[2];      // two source rows enlarged across
    int m_wideLine[2] = {-1, -1};              // the source rows they hold
    int m_firstColumn = 0;
    int m_keySourceW = -1, m_keyX = 0, m_keyW = 0, m_keyTargetW = 0;
};
