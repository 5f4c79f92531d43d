/*
 * Turns PWG media names into papers measured in hundredths of a millimetre and compares papers by
 * that size. A name is split at its underscores, its last part is parsed and range-checked, and
 * the label is built from the same text. The list functions run offered names through this path
 * and match on size, so two names for one size count as one paper. A name that does not parse
 * yields an empty optional and is passed over.
 */
#include "printing/print_paper.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int kHundredthsPerInch = 2540;
constexpr int kSmallest = 1000;  // 1 cm
constexpr int kLargest = 200000; // 2 m

// These sizes must equal what sizeOf computes from the name, since hasSize compares exactly: 4 in
// gives 4 * 2540 = 10160.
const PrintPaper kFourBySix{"4 x 6 英寸（10 x 15 厘米）", "na_index-4x6_4x6in", 10160, 15240};
const PrintPaper kFiveBySeven{"5 x 7 英寸（13 x 18 厘米）", "na_5x7_5x7in", 12700, 17780};
const PrintPaper kA6{"A6（105 x 148 毫米）", "iso_a6_105x148mm", 10500, 14800};
const PrintPaper kA4{"A4（210 x 297 毫米）", "iso_a4_210x297mm", 21000, 29700};
const PrintPaper kThreeAndHalfByFive{"3.5 x 5 英寸（9 x 13 厘米）", "oe_photo-l_3.5x5in", 8890,
                                     12700};

std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number, so "6x8" or an empty part fails; the negated test also
    // turns away NaN, which from_chars can parse.
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0))
        return std::nullopt;
    return value;
}

// "4x6in" or "210x297mm" as hundredths of a millimetre.
std::optional<std::pair<int, int>> sizeOf(std::string_view dimensions) {
    int unit = 0;
    if (dimensions.ends_with("in"))
        unit = kHundredthsPerInch;
    else if (dimensions.ends_with("mm"))
        unit = 100;
    else
        return std::nullopt;
    dimensions.remove_suffix(2);
    const auto cross = dimensions.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    const auto width = number(dimensions.substr(0, cross));
    const auto height = number(dimensions.substr(cross + 1));
    if (!width || !height)
        return std::nullopt;
    // Rounded before the range check, so 3.5 in becomes 8890; checking ahead of the casts keeps an
    // oversized or infinite value from overflowing int.
    const double w = std::round(*width * unit);
    const double h = std::round(*height * unit);
    if (w < kSmallest || h < kSmallest || w > kLargest || h > kLargest)
        return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

// Needs text that sizeOf has accepted, as it cuts two characters and splits at 'x' unchecked.
std::string dimensionsLabel(std::string_view dimensions) {
    std::string label(dimensions);
    const bool inches = label.ends_with("in");
    label.resize(label.size() - 2);
    const auto cross = label.find('x');
    return label.substr(0, cross) + " x " + label.substr(cross + 1) + (inches ? " 英寸" : " 毫米");
}

// A paper of that size is listed already (the printer's name for 4 x 6 may differ from ours).
bool hasSize(const std::vector<PrintPaper>& papers, const PrintPaper& paper) {
    for (const PrintPaper& listed : papers)
        if (listed.widthHundredths == paper.widthHundredths &&
            listed.heightHundredths == paper.heightHundredths)
            return true;
    return false;
}

} // namespace

const std::vector<PrintPaper>& standardPapers() {
    static const std::vector<PrintPaper> papers{kFourBySix, kFiveBySeven, kA6, kA4};
    return papers;
}

const PrintPaper& fourBySixPaper() {
    return kFourBySix;
}
const PrintPaper& threeAndHalfByFivePaper() {
    return kThreeAndHalfByFive;
}

const PrintPaper& printPaperFor(PhotoPaper paper) {
    return paper == PhotoPaper::FiveInch ? kThreeAndHalfByFive : kFourBySix;
}

std::optional<PrintPaper> paperFromMediaName(const std::string& media) {
    // class_name_WxHunit; the name part may itself hold underscores only in custom names.
    const auto first = media.find('_');
    // In "na_index-4x6_4x6in" the underscores sit at 2 and 12, giving the name "index-4x6" and the
    // dimensions "4x6in"; equal positions mean a part is absent.
    const auto last = media.rfind('_');
    if (media.size() > 128 || first == std::string::npos || first == last ||
        media.starts_with("custom_"))
        return std::nullopt;
    const std::string_view dimensions = std::string_view(media).substr(last + 1);
    const auto size = sizeOf(dimensions);
    if (!size)
        return std::nullopt;
    const std::string name = media.substr(first + 1, last - first - 1);
    return PrintPaper{name + "（" + dimensionsLabel(dimensions) + "）", media, size->first,
                      size->second};
}

std::vector<PrintPaper> papersWithOffered(const std::vector<std::string>& offered) {
    std::vector<PrintPaper> papers = standardPapers();
    for (const std::string& media : offered) {
        auto paper = paperFromMediaName(media);
        // Checked against the growing list, so of two offered names with one size the first stays.
        if (paper && !hasSize(papers, *paper))
            papers.push_back(std::move(*paper));
    }
    return papers;
}

bool paperOffered(const std::vector<std::string>& offered, const PrintPaper& paper) {
    for (const std::string& media : offered) {
        const auto named = paperFromMediaName(media);
        // Equal names match even when the name gives no size.
        if (media == paper.media || (named && hasSize({*named}, paper)))
            return true;
    }
    return false;
}
