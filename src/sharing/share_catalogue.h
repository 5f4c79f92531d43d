#pragma once

#include <map>
#include <vector>

#include <QByteArray>
#include <QString>

#include "sharing/shared_item.h"

// An unchanging view of everything shared, looked up by the guest server's threads while the
// booth shares more: the store swaps in a new catalogue on each change.
class ShareCatalogue {
public:
    ShareCatalogue() = default;
    explicit ShareCatalogue(std::vector<SharedItem> items);

    const std::vector<SharedItem>& items() const { return items_; }
    // The item with this token or short code, withdrawn ones included; null when none.
    const SharedItem* withToken(const QByteArray& token) const;
    const SharedItem* withCode(const QString& code) const;
    // The pictures still shared in the item's group, the item first, then by age.
    std::vector<const SharedItem*> groupOf(const SharedItem& item) const;
    // The newest pictures still shared, newest first, at most `count`.
    std::vector<const SharedItem*> newest(std::size_t count) const;

private:
    std::vector<SharedItem> items_;
    std::map<QByteArray, std::size_t> byToken_;
    std::map<QString, std::size_t> byCode_;
};
