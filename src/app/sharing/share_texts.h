#pragma once

#include <QString>

// Texts of the sharing the panel and the windows show alike.
namespace share_texts {

// What a withdrawal does, said under the question that asks for it.
inline QString afterWithdrawal() {
    return QStringLiteral("撤回后链接将显示“这张照片已被删除”。");
}

inline QString withdrawnIndexUnwritten() {
    return QStringLiteral("照片已撤回，但分享索引没有写入（磁盘已满或没有权限）。");
}

// The heading over the code that joins the booth's own Wi-Fi.
inline QString joinWifi(const QString& ssid) {
    return QStringLiteral("连接照相亭 Wi-Fi\n%1").arg(ssid);
}

} // namespace share_texts
