#pragma once

#include <QString>

// Why a file could not be written or read, in the operator's words, from the system's error
// number: "磁盘空间不足" for a full disk or quota, "文件超过了允许的大小" for the file-size limit,
// "没有写入权限" for a refused write, and the system's own text only for the rare rest.
QString fileErrorText(int errorNumber);
