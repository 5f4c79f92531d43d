/*
 * Builds the guests' HTML pages and their style sheet as UTF-8 bytes, with no state kept between
 * calls. Each page function puts together a body and hands it to page(), which adds the shared
 * frame. Text from outside is escaped where it enters the body, because page() inserts the body as
 * it is. The links built here (/p/, /f/, /d/, /t/, /c, /g) are the paths GuestSite::answer()
 * routes, so the two must change together.
 */
#include "sharing/guest_pages.h"

namespace guest_pages {
namespace {

// toHtmlEscaped() replaces <, >, & and the double quote but not the apostrophe, so attributes
// filled with this text must stand in double quotes.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Goes into links without escaping, so a token may hold only characters that are plain in both
// HTML and a URL path.
QString tokenText(const SharedItem& item) {
    return QString::fromLatin1(item.token);
}

QByteArray page(const QString& title, const QString& body) {
    // arg() with both values fills the placeholders in one pass; a "%1" inside the title or body
    // is then left alone.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%1</title><link rel=\"stylesheet\" href=\"/s.css\"></head>"
                          "<body><main>%2</main></body></html>\n")
        .arg(escaped(title), body)
        .toUtf8();
}

// A GET form needs neither a script nor a request body, and the server answers only GET and HEAD.
// Eight characters leave room for two more than the six the home page asks for.
QString codeForm() {
    return QStringLiteral("<form class=\"code\" action=\"/c\" method=\"get\">"
                          "<label for=\"code\">输入取片码</label>"
                          "<input id=\"code\" name=\"code\" maxlength=\"8\" autocomplete=\"off\" "
                          "autocapitalize=\"characters\" spellcheck=\"false\" required>"
                          "<button type=\"submit\">查找照片</button></form>");
}

// The saved name comes from downloadName(), as does the Content-Disposition header sent for /d/,
// so both agree.
QString downloadLink(const SharedItem& item, const QString& caption) {
    return QStringLiteral("<a class=\"button\" href=\"/d/%1\" download=\"%2\">%3</a>")
        .arg(tokenText(item), escaped(downloadName(item)), escaped(caption));
}

QString thumbnailLink(const SharedItem& item) {
    return QStringLiteral("<a class=\"thumb\" href=\"/p/%1\"><img src=\"/t/%1\" alt=\"%2\">"
                          "<span>%2</span></a>")
        .arg(tokenText(item), escaped(kindName(item.kind)));
}

} // namespace

// GuestSite puts this name between double quotes in a header, as Latin-1, so it must contain no
// quote and nothing outside that set.
QString downloadName(const SharedItem& item) {
    return QStringLiteral("lumivex-%1.%2").arg(item.code, extensionOfMime(item.mimeType));
}

// The group must hold at least one item: the first gets the large view, so the caller's order
// decides which picture that is.
QByteArray picture(const std::vector<const SharedItem*>& group) {
    const SharedItem& item = *group.front();
    QString body = QStringLiteral("<h1>你的%1</h1>"
                                  "<img class=\"photo\" src=\"/f/%2\" alt=\"%1\">"
                                  "<p class=\"hint\">长按图片保存到相册</p>%3"
                                  "<p class=\"code\">取片码 <b>%4</b></p>")
                       .arg(escaped(kindName(item.kind)), tokenText(item),
                            downloadLink(item, QStringLiteral("下载%1").arg(kindName(item.kind))),
                            escaped(item.code));
    if (group.size() > 1) {
        body += QStringLiteral("<h2>同一组的照片</h2><div class=\"grid\">");
        // Starts at 1 because item 0 is already shown above; a group of four gives three
        // thumbnails.
        for (std::size_t i = 1; i < group.size(); ++i)
            body +=
                QStringLiteral("<div>%1%2</div>")
                    .arg(thumbnailLink(*group[i]), downloadLink(*group[i], QStringLiteral("下载")));
        body += QStringLiteral("</div>");
    }
    return page(QStringLiteral("你的照片"), body);
}

QByteArray withdrawn() {
    return page(QStringLiteral("这张照片已被删除"),
                QStringLiteral("<h1>这张照片已被删除</h1><p>照相亭的工作人员已经撤回了这张照片。"
                               "</p>") +
                    codeForm());
}

QByteArray notFound() {
    return page(QStringLiteral("没有找到这张照片"),
                QStringLiteral("<h1>没有找到这张照片</h1><p>请检查链接或取片码。</p>") +
                    codeForm());
}

QByteArray home(bool galleryOffered) {
    QString body = QStringLiteral("<h1>照相亭照片</h1><p>输入照片下方的六位取片码，"
                                  "或扫描照相亭屏幕上的二维码。</p>") +
                   codeForm();
    if (galleryOffered)
        body += QStringLiteral("<p><a href=\"/g\">活动相册</a></p>");
    return page(QStringLiteral("照相亭照片"), body);
}

// Offers no form, unlike the not-found page, since another try at once would likely be refused
// too.
QByteArray tooManyTries() {
    return page(QStringLiteral("请稍后再试"),
                QStringLiteral("<h1>尝试次数太多</h1><p>请过一会儿再试。</p>"));
}

// Takes the title unescaped: it is escaped here for the heading and again separately in page() for
// the title element. Escaping it beforehand would show guests the entities.
QByteArray thumbnails(const QString& title, const std::vector<const SharedItem*>& items) {
    QString body = QStringLiteral("<h1>%1</h1>").arg(escaped(title));
    if (items.empty())
        body += QStringLiteral("<p>还没有照片。</p>");
    body += QStringLiteral("<div class=\"grid\">");
    for (const SharedItem* item : items)
        body += QStringLiteral("<div>%1</div>").arg(thumbnailLink(*item));
    body += QStringLiteral("</div>") + codeForm();
    return page(title, body);
}

// The PIN travels in the query of /g, as the server reads no bodies; GuestSite answers a right one
// with a redirect to plain /g. A PIN of more than 12 characters could not be typed here.
QByteArray galleryPin(bool wrongPin) {
    return page(
        QStringLiteral("活动相册"),
        QStringLiteral("<h1>活动相册</h1>%1"
                       "<form class=\"code\" action=\"/g\" method=\"get\">"
                       "<label for=\"pin\">输入相册密码</label>"
                       "<input id=\"pin\" name=\"pin\" type=\"password\" "
                       "inputmode=\"numeric\" maxlength=\"12\" required>"
                       "<button type=\"submit\">进入相册</button></form>")
            .arg(wrongPin ? QStringLiteral("<p class=\"error\">密码不对。</p>") : QString()));
}

// The server's Content-Security-Policy allows styles from this site only, so inline styles in the
// pages would be ignored and rules belong here. Phones may keep the sheet for an hour, so a change
// can take that long to show.
QByteArray styleSheet() {
    return QByteArrayLiteral(
        "body{margin:0;font-family:sans-serif;background:#f6f4f0;color:#222}"
        "main{max-width:40rem;margin:0 auto;padding:1rem}"
        "h1{font-size:1.4rem;margin:.5rem 0 1rem}h2{font-size:1.1rem;margin-top:2rem}"
        "img.photo{display:block;width:100%;height:auto;border-radius:.3rem;"
        "box-shadow:0 1px 4px #0003}"
        ".hint{text-align:center;color:#555;margin:.6rem 0}"
        ".button{display:block;text-align:center;padding:.9rem;border-radius:.4rem;"
        "background:#c0392b;color:#fff;text-decoration:none;font-size:1.1rem;margin:.6rem 0}"
        ".code{text-align:center}.code b{letter-spacing:.2em;font-size:1.2rem}"
        ".grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(9rem,1fr));gap:.8rem}"
        ".thumb{display:block;color:#222;text-decoration:none;text-align:center}"
        ".thumb img{width:100%;height:auto;border-radius:.3rem}"
        "form.code{display:flex;flex-direction:column;gap:.5rem;margin:1.5rem 0}"
        "input{font-size:1.3rem;padding:.6rem;text-align:center;letter-spacing:.15em}"
        "button{font-size:1.1rem;padding:.8rem;border:0;border-radius:.4rem;"
        "background:#2c3e50;color:#fff}.error{color:#c0392b}\n");
}

} // namespace guest_pages
