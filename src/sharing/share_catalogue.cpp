/*
 * Answers lookups over a fixed list of shared items, using maps from token and short code to
 * positions in the list.
 */
#include "sharing/share_catalogue.h"

ShareCatalogue::ShareCatalogue(std::vector<SharedItem> items) : items_(std::move(items)) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Positions, unlike pointers, stay right when the catalogue is copied. emplace keeps the
        // first item if a key repeats.
        byToken_.emplace(items_[i].token, i);
        byCode_.emplace(items_[i].code, i);
    }
}

const SharedItem* ShareCatalogue::withToken(const QByteArray& token) const {
    const auto it = byToken_.find(token);
    return it == byToken_.end() ? nullptr : &items_[it->second];
}

const SharedItem* ShareCatalogue::withCode(const QString& code) const {
    const auto it = byCode_.find(code);
    return it == byCode_.end() ? nullptr : &items_[it->second];
}

std::vector<const SharedItem*> ShareCatalogue::groupOf(const SharedItem& item) const {
    std::vector<const SharedItem*> group{&item};
    if (item.group.isEmpty())
        return group;
    // The item itself is recognised by address, so it must come from this catalogue; a copy would
    // be listed beside its original.
    for (const SharedItem& other : items_)
        if (&other != &item && other.group == item.group && !other.withdrawn)
            group.push_back(&other);
    return group;
}

std::vector<const SharedItem*> ShareCatalogue::newest(std::size_t count) const {
    std::vector<const SharedItem*> found;
    // Newest means last in the list; sharedAt is not looked at.
    for (auto it = items_.rbegin(); it != items_.rend() && found.size() < count; ++it)
        if (!it->withdrawn)
            found.push_back(&*it);
    return found;
}
