#pragma once

#include <QString>
#include <QStringView>

// "JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp" -> "JPGE(*.jpg);;BMP(*.bmp)": the program keeps its dialog
// filters in the "description|pattern|description|pattern" form and QFileDialog takes its own. A
// description that does not already end in its patterns gets them appended ("Pictures|*.jpg;*.bmp"
// -> "Pictures (*.jpg *.bmp)"), since Qt reads the patterns from the last parentheses. A
// description without a pattern is dropped; blank entries are skipped.
QString qtFileFilter(QStringView filter);
