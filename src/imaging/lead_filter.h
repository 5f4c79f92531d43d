#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>

// The colour difference a key works from (the backdrop's leading channel less the larger of the
// other two), cleaned of noise and brought to full resolution with the luma as a guide: within a
// few pixels a subject's edge mixes two colours, and any two colours' mixes have their
// difference linear in their luma. The line is fitted on the photo at half resolution (where
// 4:2:0 JPEG chroma has its detail), regularised by the luma's noise so that flat parts take
// their mean, and read at each pixel through the pixel's own luma: strands one pixel wide keep
// the difference their luma shows. (A fast guided filter.) Where the line leaves more of the
// difference unexplained than the noise can (detail of the same luma as the backdrop), the
// pixel keeps its own difference.
class LeadFilter {
public:
    // `screen` is the leading channel (0 red, 1 green, 2 blue); `lumaNoise` and `leadNoise` the
    // standard deviations of the luma's and the difference's noise from pixel to pixel. The work
    // is split into `bands` bands of rows on threads of their own.
    LeadFilter(const QImage& rgb, int screen, float lumaNoise, float leadNoise, int bands = 1);

    // The filtered difference along row `y` of the photo it was made from.
    void row(int y, float* lead) const;

private:
    using Plane = std::unique_ptr<float[]>;
    void fit(const float* luma, const float* lead, float regular, float noise);
    void expandRow(const Plane& plane, int y, std::vector<float>& mixed, float* out) const;

    const QImage& rgb_;
    int screen_;
    int bands_;
    int halfWidth_;
    int halfHeight_;
    Plane slope_;  // half resolution
    Plane offset_; // half resolution
    Plane trust_;  // half resolution: 1 where the line explains the difference
};
