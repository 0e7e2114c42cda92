// Build step: turns the user guide (markdown) into BPHelp.pdf with the CJK font embedded.
// Pictures that do not exist yet are replaced by a line naming them, so the guide builds before
// the dialog pictures are made.
//
// md_to_pdf GUIDE.md OUT.pdf

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

// "![说明](images/x.png)" whose file is missing becomes "*（图：说明 —— 待补充）*".
QString Mark_Missing_Pictures(QString markdown, const QString& folder) {
    static const QRegularExpression picture(QStringLiteral(R"(!\[([^\]]*)\]\(([^)]+)\))"));
    QString out;
    qsizetype from = 0;
    for (auto it = picture.globalMatch(markdown); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += markdown.mid(from, match.capturedStart() - from);
        if (QFileInfo::exists(folder + QLatin1Char('/') + match.captured(2)))
            out += match.captured(0);
        else
            out += QStringLiteral("*（图：%1 —— 待补充）*").arg(match.captured(1));
        from = match.capturedEnd();
    }
    out += markdown.mid(from);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: md_to_pdf GUIDE.md OUT.pdf\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "md_to_pdf: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString folder = QFileInfo(source).absolutePath();
    const QString markdown = Mark_Missing_Pictures(QString::fromUtf8(file.readAll()), folder);

    QTextDocument document;
    // Latin letters and digits from DejaVu Sans, whose glyphs map back to their own characters in
    // the PDF's text; Chinese from Noto Sans CJK SC.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    document.setMarkdown(markdown);

    QPdfWriter writer(target);
    writer.setTitle(QStringLiteral("Z-批打印 使用说明"));
    writer.setCreator(QStringLiteral("Quorlin"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
    writer.setResolution(300);
    document.print(&writer);
    if (!QFileInfo::exists(target) || QFileInfo(target).size() == 0) {
        std::fprintf(stderr, "md_to_pdf: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
