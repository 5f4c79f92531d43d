// Writes the ground-truth portraits to a folder for other keyers and scores what they made:
//   matte_quality write SET_FOLDER
//   matte_quality report RESULTS_FOLDER
//   matte_quality show CASE_INDEX PNG_FILE   (photo, true alpha, this matte's alpha)
//   matte_quality tune [SIZE_DIVISOR]        (this matte on the development cases only)
//   matte_quality strands                     (strands lost beside what the picture holds)
// `write` puts each case's photo (PNG, or the JPEG file itself) in SET_FOLDER with cases.txt:
// one line a case, "name photo-file key-RRGGBB screen held-out" (the key as picked, or for
// automatic picks the border's colour a user would click). `report` scores every folder
// RESULTS_FOLDER/<keyer>@<setting>/ of RGBA PNGs named after the cases, alongside this
// program's matte (booth defaults; with the clean plate) and the box key at its best tolerance,
// and prints Markdown tables: each keyer with the one setting best on the development cases,
// and tuned per picture, figures on the held-out cases.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>

#include "imaging/refined_matte.h"
#include "matte_portraits.h"

namespace {

std::string hexOf(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", redOf(c), greenOf(c), blueOf(c));
    return text;
}

Colour peerKey(const MattePortrait& p) {
    return p.key ? *p.key : findBackdropColour(p.photo);
}

int write(const QString& folder) {
    QDir().mkpath(folder);
    QFile list(folder + "/cases.txt");
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < matteCaseCount(); ++i) {
        const MattePortrait p = matteCase(i);
        const QString name = QString::fromStdString(p.name);
        // JPEG cases too as a lossless copy of the decoded photo: every keyer reads the same
        // pixels.
        const QString file = name + ".png";
        p.photo.save(folder + "/" + file);
        const Colour key = peerKey(p);
        const char* screen = greenOf(key) > blueOf(key) ? "green" : "blue";
        list.write((p.name + " " + file.toStdString() + " " + hexOf(key) + " " + screen + " " +
                    (p.heldOut ? "1" : "0") + "\n")
                       .c_str());
        std::printf("wrote %s\n", p.name.c_str());
    }
    return 0;
}

struct Row {
    std::vector<MatteScores> cases; // by case index
};

double mean(const std::vector<MatteScores>& cases, const std::vector<int>& which,
            double MatteScores::*field) {
    double sum = 0;
    for (int i : which)
        sum += cases[i].*field;
    return which.empty() ? 0 : sum / which.size();
}

void printSummary(const std::map<std::string, std::vector<MatteScores>>& rows,
                  const std::vector<int>& heldOut) {
    std::printf("\n| keyer | composite | alpha | opaque < 0.9 | strands lost | cast |\n"
                "|---|---|---|---|---|---|\n");
    for (const auto& [label, cases] : rows) {
        if (cases.front().alpha < 0) {
            std::printf("| %s | %.2f | n/a | n/a | n/a | n/a |\n", label.c_str(),
                        mean(cases, heldOut, &MatteScores::composite));
            continue;
        }
        std::printf("| %s | %.2f | %.2f | %.2f%% | %.1f%% | %.2f |\n", label.c_str(),
                    mean(cases, heldOut, &MatteScores::composite),
                    mean(cases, heldOut, &MatteScores::alpha),
                    100 * mean(cases, heldOut, &MatteScores::opaqueBelow),
                    100 * mean(cases, heldOut, &MatteScores::strandsLost),
                    mean(cases, heldOut, &MatteScores::cast));
    }
}

int report(const QString& results) {
    std::vector<MattePortrait> cases;
    for (int i = 0; i < matteCaseCount(); ++i)
        cases.push_back(matteCase(i));
    const QImage scene = matteScene(cases.front().photo.size());
    std::vector<int> tuning, heldOut;
    for (int i = 0; i < int(cases.size()); ++i)
        (cases[i].heldOut ? heldOut : tuning).push_back(i);

    std::map<std::string, std::vector<MatteScores>> rows;
    std::map<std::string, std::vector<int>> boxTolerance;
    for (const MattePortrait& p : cases) {
        MatteOptions options;
        options.keyColour = p.key;
        rows["lumivex matte"].push_back(scoreMatte(keySubject(p.photo, options), p, scene));
        options.cleanPlate = p.cleanPlate;
        rows["lumivex matte + clean plate"].push_back(
            scoreMatte(keySubject(p.photo, options), p, scene));
        int tolerance = 0;
        MatteScores box; // only the composite is scored: the other columns read n/a
        box.alpha = box.opaqueBelow = box.strandsLost = box.cast = -1;
        box.composite = bestBoxKeyError(p, peerKey(p), scene, &tolerance);
        rows["box key, best tolerance per picture"].push_back(box);
        boxTolerance["box"].push_back(tolerance);
    }

    // Peers: every setting folder scored, then the one setting best on the tuning half.
    std::map<std::string, std::map<std::string, std::vector<MatteScores>>> peers;
    const QDir root(results);
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int at = folder.indexOf('@');
        if (at < 0)
            continue;
        std::vector<MatteScores>& scores =
            peers[folder.left(at).toStdString()][folder.mid(at + 1).toStdString()];
        for (const MattePortrait& p : cases) {
            const QImage out(root.filePath(folder + "/" + QString::fromStdString(p.name) + ".png"));
            MatteScores s;
            if (out.size() == p.photo.size())
                s = scoreMatte(out, p, scene);
            else
                s.composite = s.alpha = 1e9;
            scores.push_back(s);
        }
    }
    for (const auto& [peer, settings] : peers) {
        std::string best;
        double bestMean = 1e18;
        for (const auto& [setting, scores] : settings) {
            const double m = mean(scores, tuning, &MatteScores::composite);
            if (m < bestMean)
                bestMean = m, best = setting;
        }
        rows[peer + " one setting (" + best + ")"] = settings.at(best);
        std::vector<MatteScores> tuned(cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            double least = 1e18;
            for (const auto& [setting, scores] : settings)
                if (scores[i].composite < least)
                    least = scores[i].composite, tuned[i] = scores[i];
        }
        rows[peer + " tuned per picture"] = tuned;
    }

    std::printf("## Held-out cases, one row a case (composite error, levels)\n\n| case |");
    for (const auto& [label, _] : rows)
        std::printf(" %s |", label.c_str());
    std::printf("\n|---|");
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::printf("---|");
    std::printf("\n");
    for (int i : heldOut) {
        std::printf("| %s |", cases[i].name.c_str());
        for (const auto& [label, scores] : rows)
            std::printf(" %.2f |", scores[i].composite);
        std::printf("\n");
    }
    std::printf("\n## This matte, every held-out case\n\n| case | held out | composite | alpha | "
                "opaque < 0.9 "
                "| strands lost | cast |\n|---|---|---|---|---|---|---|\n");
    for (const int i : heldOut) {
        const MatteScores& m = rows.at("lumivex matte")[i];
        std::printf("| %s | %s | %.2f | %.2f | %.2f%% | %.1f%% | %.2f |\n", cases[i].name.c_str(),
                    cases[i].heldOut ? "yes" : "no", m.composite, m.alpha, 100 * m.opaqueBelow,
                    100 * m.strandsLost, m.cast);
    }
    std::printf("\n## Means over the %zu held-out cases\n", heldOut.size());
    printSummary(rows, heldOut);
    std::vector<int> latest;
    for (int i : heldOut)
        if (cases[i].portrait >= kLatestHeldOutPortrait)
            latest.push_back(i);
    std::printf("\n## Means over the %zu latest held-out cases (from p%d)\n", latest.size(),
                kLatestHeldOutPortrait);
    printSummary(rows, latest);
    std::printf("\n## Means over the %zu development cases\n", tuning.size());
    printSummary(rows, tuning);
    return 0;
}

// This matte on each development case, with and without the clean plate, beside the box key:
// what tuning may look at (the held-out cases are never scored here).
int tune(int divisor) {
    std::vector<MatteScores> sums(2);
    double boxSum = 0;
    int count = 0;
    std::printf("| case | composite | box | alpha | opaque < 0.9 | strands lost | cast | plate "
                "composite | plate opaque | plate strands |\n");
    for (int i = 0; i < matteCaseCount(); ++i) {
        const MattePortrait p = matteCase(i, 600 / divisor, 800 / divisor);
        if (p.heldOut)
            continue;
        const QImage scene = matteScene(p.photo.size());
        MatteOptions options;
        options.keyColour = p.key;
        const MatteScores m = scoreMatte(keySubject(p.photo, options), p, scene);
        options.cleanPlate = p.cleanPlate;
        const MatteScores c = scoreMatte(keySubject(p.photo, options), p, scene);
        const double box = bestBoxKeyError(p, peerKey(p), scene);
        std::printf(
            "| %s | %.2f | %.2f | %.2f | %.2f%% | %.1f%% | %.2f | %.2f | %.2f%% | %.1f%% |\n",
            p.name.c_str(), m.composite, box, m.alpha, 100 * m.opaqueBelow, 100 * m.strandsLost,
            m.cast, c.composite, 100 * c.opaqueBelow, 100 * c.strandsLost);
        for (int k = 0; k < 2; ++k) {
            const MatteScores& s = k ? c : m;
            sums[k].composite += s.composite, sums[k].alpha += s.alpha;
            sums[k].opaqueBelow += s.opaqueBelow, sums[k].strandsLost += s.strandsLost;
            sums[k].cast = std::max(sums[k].cast, s.cast);
        }
        boxSum += box;
        ++count;
    }
    for (int k = 0; k < 2; ++k)
        std::printf("mean%s: composite %.3f (box %.3f), alpha %.2f, opaque below %.2f%%, strands "
                    "lost %.1f%%, largest cast %.2f\n",
                    k ? " with plate" : "", sums[k].composite / count, boxSum / count,
                    sums[k].alpha / count, 100 * sums[k].opaqueBelow / count,
                    100 * sums[k].strandsLost / count, sums[k].cast);
    return 0;
}

// One case's photo, true alpha and this program's alpha side by side, for looking at.
int show(int index, const QString& file) {
    const MattePortrait p = matteCase(index);
    MatteOptions options;
    options.keyColour = p.key;
    const QImage matte = keySubject(p.photo, options);
    const int w = p.photo.width();
    QImage sheet(3 * w, p.photo.height(), QImage::Format_RGB32);
    for (int y = 0; y < p.photo.height(); ++y)
        for (int x = 0; x < w; ++x) {
            const int truth = p.alpha[std::size_t(y) * w + x];
            const int a = qAlpha(matte.pixel(x, y));
            sheet.setPixel(x, y, p.photo.pixel(x, y));
            sheet.setPixel(w + x, y, qRgb(truth, truth, truth));
            sheet.setPixel(2 * w + x, y, qRgb(a, a, a));
        }
    std::printf("%s\n", p.name.c_str());
    // The hair: the top quarter of the three panels, twice as large.
    const QImage hair = sheet.copy(0, 0, sheet.width(), sheet.height() / 4)
                            .scaled(2 * sheet.width(), sheet.height() / 2);
    return sheet.save(file) && hair.save(QString(file).replace(".png", "-hair.png")) ? 0 : 1;
}

// What could be known of the strands: for each case, the share of strand pixels this matte
// leaves below half their alpha beside the share a keyer would leave that knew each strand
// pixel's true colour and the empty backdrop behind it (the clean plate) and read the alpha
// from the colour difference or the luma, whichever gives more. What that keyer loses is not in
// the picture to be found.
int strands() {
    std::printf("| case | held out | this matte | knowing the colours |\n|---|---|---|---|\n");
    for (int i = 0; i < matteCaseCount(); ++i) {
        const MattePortrait p = matteCase(i);
        MatteOptions options;
        options.keyColour = p.key;
        const QImage matte = keySubject(p.photo, options).convertToFormat(QImage::Format_ARGB32);
        const int screen = greenOf(peerKey(p)) > blueOf(peerKey(p)) ? 1 : 2;
        const auto channel = [](QRgb c, int k) {
            return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c);
        };
        const auto lead = [&](QRgb c) {
            return channel(c, screen) -
                   std::max(channel(c, (screen + 1) % 3), channel(c, (screen + 2) % 3));
        };
        const auto luma = [](QRgb c) {
            return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
        };
        long count = 0, lost = 0, lostKnowing = 0;
        for (int y = 0; y < p.photo.height(); ++y)
            for (int x = 0; x < p.photo.width(); ++x) {
                const std::size_t at = std::size_t(y) * p.photo.width() + x;
                if (!p.strands[at])
                    continue;
                const double truth = p.alpha[at] / 255.0;
                const QRgb back = p.cleanPlate.pixel(x, y);
                const QRgb front = p.colour.pixel(x, y);
                const QRgb seen = p.photo.pixel(x, y);
                const double byColour =
                    double(lead(back) - lead(seen)) / std::max(1, lead(back) - lead(front));
                const double gap = luma(front) - luma(back);
                const double byLuma = std::abs(gap) > 1 ? (luma(seen) - luma(back)) / gap : 0;
                ++count;
                lost += 2 * qAlpha(matte.pixel(x, y)) / 255.0 < truth;
                lostKnowing += 2 * std::max(byColour, byLuma) < truth;
            }
        if (count == 0)
            std::printf("| %s | %s | n/a | n/a |\n", p.name.c_str(), p.heldOut ? "yes" : "no");
        else
            std::printf("| %s | %s | %.1f%% | %.1f%% |\n", p.name.c_str(),
                        p.heldOut ? "yes" : "no", 100.0 * lost / count,
                        100.0 * lostKnowing / count);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // scikit-image's photos carry a colour profile libpng warns about on every read.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.warning=false"));
    if (!mattePhotosAvailable()) {
        std::fprintf(stderr, "scikit-image's sample photos are missing (python3-skimage)\n");
        return 1;
    }
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "write")
        return write(args[2]);
    if (args.size() == 4 && args[1] == "show")
        return show(args[2].toInt(), args[3]);
    if ((args.size() == 2 || args.size() == 3) && args[1] == "tune")
        return tune(args.size() == 3 ? std::max(1, args[2].toInt()) : 1);
    if (args.size() == 2 && args[1] == "strands")
        return strands();
    if (args.size() == 3 && args[1] == "report")
        return report(args[2]);
    std::fprintf(
        stderr,
        "usage: matte_quality write SET_FOLDER | report RESULTS_FOLDER | tune [DIVISOR] | show "
        "CASE PNG | strands\n");
    return 2;
}
