#pragma once

#include <vector>

#include <QString>

#include "sharing/shared_item.h"

// The share index file: every picture shared, oldest first, so links outlive a restart. A missing
// or damaged file reads as empty (a damaged one is left for the operator; the next change
// replaces it); entries that are not plausible are skipped.
std::vector<SharedItem> readShareIndex(const QString& path);
// Writes the index whole or not at all; false when it could not be written.
bool writeShareIndex(const QString& path, const std::vector<SharedItem>& items);

// The most entries read from an index (the newest).
inline constexpr std::size_t kMostSharedItems = 50000;
