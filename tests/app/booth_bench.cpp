#include "booth_bench.h"

#include <algorithm>

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

QRadioButton* radio(QWidget* group, const char* name, const char* caption, int x, bool checked) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), group);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(x, 0, 72, 24);
    button->setChecked(checked);
    return button;
}

QScrollBar* bar(QWidget* parent, const char* name, int maximum, int pageStep, int value) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromUtf8(name));
    bar->resize(230, 18);
    bar->setRange(1, maximum);
    bar->setPageStep(pageStep);
    bar->setValue(value);
    return bar;
}

// A box showing its bar's value, as the window fills it when it opens.
QLineEdit* box(QWidget* parent, const char* name, const QScrollBar* bar) {
    auto* box = new QLineEdit(QString::number(bar->value()), parent);
    box->setObjectName(QString::fromUtf8(name));
    box->resize(56, 18);
    return box;
}

// A canvas of the composition area (the working size) or, off the bench's visible part, one of
// the output size.
CanvasWidget* canvasWidget(QWidget* parent, const char* name, QSize size, QColor colour) {
    auto* canvas = new CanvasWidget(parent);
    canvas->setObjectName(QString::fromUtf8(name));
    canvas->setGeometry(QRect(size.width() > 512 ? QPoint(0, 1100) : QPoint(24, 32), size));
    if (colour.isValid())
        canvas->setBackgroundColour(colour);
    return canvas;
}

} // namespace

BoothBench::BoothBench() {
    window.resize(1700, 1000);
    // The margin first, so the canvases lie over it as in the form.
    frame = new PictureBox(&window);
    frame->setObjectName(QStringLiteral("图片框6"));
    frame->resize(550, 430);
    layerButton = addButton("按钮_下层", "上层", {40, 28});
    layerButton->setEnabled(false);
    retouchButton = addButton("按钮_手动修补", "手动修补关", {72, 24});
    cameraButton = addButton("按钮_视频预览", "视频预览");

    viewGroup = add<QWidget>("视图组", {260, 24});
    normalView = radio(viewGroup, "单选框_正常模式", "正常模式", 0, true);
    maskView = radio(viewGroup, "单选框_蒙版模式", "蒙版模式", 84, false);
    plainView = radio(viewGroup, "单选框_单色模式", "单色模式", 166, false);
    galleryGroup = add<QWidget>("图库类型组", {260, 24});
    singleLayer = radio(galleryGroup, "单选框_单层图库", "单层图库", 0, true);
    doubleLayer = radio(galleryGroup, "单选框_双层图库", "双层图库", 80, false);
    userGallery = radio(galleryGroup, "单选框_用户图库", "用户图库", 160, false);
    categories = add<QComboBox>("组合框_图库选择", {226, 20});
    keyPicker = add<ColourPicker>("颜色选择器1", {96, 24});
    plainPicker = add<ColourPicker>("颜色选择器_单色", {52, 20});
    plainPicker->setColour(colourFromRgb(255, 0, 255));

    toleranceBar = bar(&window, "容差滚动条", 100, 10, 85);
    toleranceBar->setTracking(false);
    toleranceBox = box(&window, "编辑框_容差调节", toleranceBar);
    zoomBar = bar(&window, "缩放滚动条", 20, 5, 5);
    zoomBox = box(&window, "编辑框_缩放调节", zoomBar);
    moveBar = bar(&window, "移动滚动条", 50, 5, 10);
    moveBox = box(&window, "编辑框_移动调节", moveBar);

    const QSize working(512, 384);
    const QSize output(1024, 768);
    background = canvasWidget(&window, "画板1_背景", working, QColor(240, 240, 240));
    subject = canvasWidget(&window, "画板2_前景", working, Qt::white);
    mask = canvasWidget(&window, "画板3_蒙版", working, Qt::black);
    maskSurface = canvasWidget(&window, "画板3_蒙版1", working, Qt::black);
    maskSurface->setPenColour(QColor(0, 0, 255));
    maskSurface->setPenWidth(1);
    preview = canvasWidget(&window, "画板4_预览", working, QColor(240, 240, 240));
    preview->setPenColour(Qt::white);
    preview->setPenWidth(1);
    scratch = canvasWidget(&window, "画板5_合成", working, {});
    preview->raise(); // the picture the operator sees and paints on
    outputScratch = canvasWidget(&window, "画板11_合成", output, {});
    outputSubject = canvasWidget(&window, "画板8_前景", output, Qt::white);
    outputMask = canvasWidget(&window, "画板9_蒙版", output, Qt::black);
    overlay = new AnimationBoxWidget(&window);
    overlay->setObjectName(QStringLiteral("动画框2"));
    overlay->setGeometry(24, 32, 512, 384);
    overlay->setVisible(false);
    foregroundPreview = add<AnimationBoxWidget>("动画框_png", {128, 96});
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "图片框" + QByteArray::number(i + 1);
        thumbnails[i] = add<PictureBox>(name.constData(), {200, 150});
        thumbnails[i]->setBorderStyle(5);
    }
    pickCanvas = add<CanvasWidget>("画板6_取色", {128, 96});
    liveArea = new VideoArea(&window);
    liveArea->setObjectName(QStringLiteral("视频设备"));
    liveArea->setGeometry(24, 32, 512, 384);
    liveArea->setVisible(false);

    state.refinedMatte = false;
    state.finishedWidth = 1024;
    state.autoFraming = false; // a new subject lands unmoved, as zdgt=0 makes it
    modes = std::make_unique<BoothModes>(modeControls());
    composition = std::make_unique<BoothComposition>(compositionControls(), *modes, state);
}

BoothBench::~BoothBench() = default;

void BoothBench::place(QWidget* control) {
    if (nextPlace_.x() + control->width() > window.width()) {
        nextPlace_ = {560, nextPlace_.y() + rowHeight_ + 4};
        rowHeight_ = 0;
    }
    control->move(nextPlace_);
    nextPlace_.rx() += control->width() + 4;
    rowHeight_ = std::max(rowHeight_, control->height());
}

void BoothBench::showBench() {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

QPushButton* BoothBench::addButton(const char* name, const char* caption, QSize size) {
    QPushButton* button = add<QPushButton>(name, size);
    button->setText(QString::fromUtf8(caption));
    return button;
}

void BoothBench::writeSettings(const QByteArray& text) const {
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray BoothBench::settingsBytes() const {
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList BoothBench::messageTexts() const {
    QStringList texts;
    for (const auto& message : messages.shown)
        texts << message.text;
    return texts;
}

AdjustmentBars BoothBench::bars() const {
    return {toleranceBar, toleranceBox, zoomBar, zoomBox, moveBar, moveBox};
}

BoothModeControls BoothBench::modeControls() const {
    return {layerButton, retouchButton, cameraButton, normalView,  maskView,
            plainView,   singleLayer,   doubleLayer,  userGallery, categories,
            keyPicker,   plainPicker,   bars()};
}

PlacementControls BoothBench::addPlacementControls() {
    return {bars(),
            addButton("按钮_左移", "左移"),
            addButton("按钮_右移", "右移"),
            addButton("按钮_上移", "上移"),
            addButton("按钮_下移", "下移"),
            addButton("按钮_放大", "放大"),
            addButton("按钮_缩小", "缩小"),
            layerButton,
            overlay};
}

PageStripControls BoothBench::addPageStrip() {
    PageStripControls pages{&window, thumbnails};
    for (int i = 0; i < 5; ++i)
        pages.names[i] = add<QLabel>(("标签" + std::to_string(i + 1)).c_str(), {193, 18});
    pages.first = addButton("按钮_回首页", "回首页", {50, 20});
    pages.previous = addButton("按钮_上一页", "上一页", {50, 20});
    pages.next = addButton("按钮_下一页", "下一页", {50, 20});
    pages.last = addButton("按钮_到尾页", "到尾页", {50, 20});
    pages.jump = addButton("按钮_跳转到", "跳转到", {50, 20});
    pages.jumpPage = add<QLineEdit>("编辑框_跳转", {32, 20});
    pages.currentPage = add<QLabel>("透明标签_当前", {24, 24});
    pages.totalPages = add<QLabel>("透明标签_总页", {24, 24});
    return pages;
}

CompositionControls BoothBench::compositionControls() const {
    return {background, subject,       mask,          maskSurface, preview,
            scratch,    outputScratch, outputSubject, outputMask,  overlay};
}
