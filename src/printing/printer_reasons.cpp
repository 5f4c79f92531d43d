/*
 * Sorts a printer's reason keywords into those that stop printing and those that are merely shown,
 * and words them for the operator. Both uses look up the keyword without its severity suffix in
 * one table, but blocking also weighs the suffix, so a reason may be shown without counting as
 * blocking.
 */
#include "printing/printer_reasons.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "printing/printer_connection.h"

namespace {

struct Meaning {
    std::string_view keyword; // the reason without its -error/-warning/-report suffix
    std::string_view text;
};

constexpr std::array kMeanings{
    Meaning{"media-empty", "缺纸"},
    Meaning{"media-needed", "缺纸"},
    Meaning{"marker-supply-empty", "缺色带"},
    Meaning{"toner-empty", "缺色带"},
    Meaning{"marker-waste-full", "废色带仓已满"},
    Meaning{"offline", "脱机"},
    Meaning{"connecting-to-device", "脱机"},
    Meaning{"timed-out", "脱机"},
    Meaning{"shutdown", "脱机"},
    Meaning{"paused", "已暂停"},
    Meaning{"moving-to-paused", "已暂停"},
    Meaning{"media-jam", "卡纸"},
    Meaning{"door-open", "机盖打开"},
    Meaning{"cover-open", "机盖打开"},
    Meaning{"input-tray-missing", "缺纸盒"},
};

std::string_view withoutSuffix(std::string_view reason) {
    for (std::string_view suffix : {"-error", "-warning", "-report"})
        if (reason.ends_with(suffix))
            return reason.substr(0, reason.size() - suffix.size());
    return reason;
}

const Meaning* meaningOf(std::string_view reason) {
    const std::string_view keyword = withoutSuffix(reason);
    for (const Meaning& meaning : kMeanings)
        if (meaning.keyword == keyword)
            return &meaning;
    return nullptr;
}

// An "-error" blocks even when the table lacks it and a "-warning" does not; a bare or "-report"
// reason blocks only if listed, so "offline-report" blocks through "offline".
bool blocks(std::string_view reason) {
    return reason.ends_with("-error") ||
           (!reason.ends_with("-warning") && meaningOf(reason) != nullptr);
}

} // namespace

bool reasonsBlockPrinting(const std::vector<std::string>& reasons) {
    return std::any_of(reasons.begin(), reasons.end(),
                       [](const std::string& reason) { return blocks(reason); });
}

bool printerCannotPrint(const PrinterStatus& status) {
    // A stopped printer counts by itself, even with an empty reasons list.
    return !status.reachable || status.stopped || reasonsBlockPrinting(status.reasons);
}

std::string reasonsInChinese(const std::vector<std::string>& reasons) {
    std::vector<std::string> texts;
    for (const std::string& reason : reasons) {
        // "media-empty-warning" does not block yet is listed, so it stays; an unlisted "-error"
        // passes too and gets the fallback text below.
        if (!blocks(reason) && !meaningOf(reason))
            continue;
        const Meaning* meaning = meaningOf(reason);
        std::string text = meaning ? std::string(meaning->text)
                                   : "打印机故障（" + std::string(withoutSuffix(reason)) + "）";
        // Several keywords share a text: media-empty together with media-needed gives "缺纸" once.
        if (std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.push_back(std::move(text));
    }
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : "、") + text;
    return joined;
}
