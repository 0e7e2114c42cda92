// The host's plot-style editor: styexe.exe TABLE.ctb shows the table's 255 styles (colour,
// colour policy, screening, lineweight) in a dialog; "保存" writes the table back through the safe
// write, "取消" leaves it. Without a display it runs offscreen. A script named by the environment
// value QUORLIN_STYLE_EDITOR_SCRIPT drives the dialog as a person would, one action a line:
//   set INDEX COLUMN VALUE   types VALUE into the style of colour INDEX (1..255); COLUMN is
//                            color ("R,G,B" or "对象颜色"), policy, screen or lineweight
//   png FILE                 saves the dialog's picture
//   save | cancel            clicks the button
// Exit status: 0 saved or cancelled, 1 the table could not be read or written, or a bad script line.

#include "host/helpers/style_editor/style_table_text.h"
#include "host/os/read_file.h"
#include "host/os/safe_file.h"
#include "host/plot/devices/plot_style_table.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using host::plot::PlotStyleTable;

const char* const kObjectColour = "对象颜色";
// These values are the grid's column numbers and also the positions of the names in Set_Cell's
// list, so a change of order has to be made in both, and in the header labels.
enum Column { kColour, kPolicy, kScreen, kLineweight };

// Red, green and blue are taken from the low 24 bits, red highest, and the top byte is left out of
// the text: 0xC3FF8000 reads as "255,128,0". Two different words are shown as the object-colour
// label, while Colour_Word writes just one of them back.
QString Colour_Text(std::int32_t word) {
    const auto value = static_cast<std::uint32_t>(word);
    if (word == host::plot::kObjectColorWord || value == 0xC3FFFFFFu)
        return QString::fromUtf8(kObjectColour);
    return QString("%1,%2,%3").arg((value >> 16) & 0xFF).arg((value >> 8) & 0xFF).arg(value & 0xFF);
}

// Reads a cell's text as a colour word; nullopt when it is neither the object-colour label nor
// three whole numbers from 0 to 255 parted by commas. Spaces around the parts are accepted.
std::optional<std::int32_t> Colour_Word(const QString& text) {
    if (text.trimmed() == QString::fromUtf8(kObjectColour))
        return static_cast<std::int32_t>(0xC3FFFFFFu);
    const QStringList parts = text.split(',');
    if (parts.size() != 3)
        return std::nullopt;
    // The top byte is fixed here, and the three parts fill the 24 bits below it.
    std::uint32_t word = 0xC3000000u;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int part = parts[i].trimmed().toInt(&ok);
        if (!ok || part < 0 || part > 255)
            return std::nullopt;
        // The shifts are 16, 8 and 0 for i = 0, 1 and 2, so "255,128,0" gives 0xC3FF8000.
        word |= static_cast<std::uint32_t>(part) << (16 - 8 * i);
    }
    return static_cast<std::int32_t>(word);
}

// A whole number within low..high, both ends included; nullopt for an empty text, a fraction such
// as "5.5" or a number out of range.
std::optional<int> Whole(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// The dialog keeps the table as it was loaded and lets the grid hold the edits as plain text.
// Nothing typed is checked until Save, which builds an edited copy from the grid. The person's
// clicks and the script both end in the same Save.
class Style_Editor : public QDialog {
public:
    Style_Editor(const QString& path, PlotStyleTable table) : m_path(path), m_table(std::move(table)) {
        setWindowTitle(QString::fromUtf8("打印样式表编辑器 - ") + path);
        // Qt's parent links own the widgets, and the grid owns its items, so the class deletes
        // nothing itself.
        m_grid = new QTableWidget(host::plot::kPlotStyleCount, 4, this);
        m_grid->setHorizontalHeaderLabels({QString::fromUtf8("颜色"), QString::fromUtf8("颜色策略"),
                                           QString::fromUtf8("淡显"), QString::fromUtf8("线宽")});
        for (int i = 0; i < host::plot::kPlotStyleCount; ++i) {
            const auto& s = m_table.styles[static_cast<std::size_t>(i)];
            // Rows count from 0 and colours from 1: row 0 is Color_1 and the last row is
            // Color_255.
            m_grid->setVerticalHeaderItem(i, new QTableWidgetItem(QString("Color_%1").arg(i + 1)));
            m_grid->setItem(i, kColour, new QTableWidgetItem(Colour_Text(s.color)));
            m_grid->setItem(i, kPolicy, new QTableWidgetItem(QString::number(s.colorPolicy)));
            m_grid->setItem(i, kScreen, new QTableWidgetItem(QString::number(s.screen)));
            m_grid->setItem(i, kLineweight, new QTableWidgetItem(QString::number(s.lineweight)));
        }
        m_grid->horizontalHeader()->setStretchLastSection(true);
        auto* save = new QPushButton(QString::fromUtf8("保存"), this);
        auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
        connect(save, &QPushButton::clicked, this, [this] { Save(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto* buttons = new QHBoxLayout();
        buttons->addStretch();
        buttons->addWidget(save);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            new QLabel(QString::fromUtf8("线宽为自定义线宽表的序号加 1，0 表示对象线宽"), this));
        layout->addWidget(m_grid);
        layout->addLayout(buttons);
        resize(520, 600);
    }

    // Puts a text into a cell as typing would. It refuses an index outside the table or an unknown
    // column, for which indexOf gives -1, but leaves judging the value to Save. For example, index
    // 1 with "screen" changes row 0, column 2.
    bool Set_Cell(int index, const QString& column, const QString& value) {
        static const QStringList Columns = {"color", "policy", "screen", "lineweight"};
        const int c = static_cast<int>(Columns.indexOf(column));
        if (index < 1 || index > host::plot::kPlotStyleCount || c < 0)
            return false;
        m_grid->item(index - 1, c)->setText(value);
        return true;
    }

    void Save() {
        // The edits go into a copy, so a bad row found halfway leaves m_table as loaded and
        // nothing is written.
        PlotStyleTable edited = m_table;
        // A style's lineweight is the custom table's position plus 1, with 0 for the object's own,
        // so the upper limit is the table's size itself: with 3 entries, 0 to 3 are accepted.
        const int lineweights = static_cast<int>(m_table.customLineweights.size());
        for (int i = 0; i < host::plot::kPlotStyleCount; ++i) {
            auto& s = edited.styles[static_cast<std::size_t>(i)];
            const auto colour = Colour_Word(m_grid->item(i, kColour)->text());
            const auto policy = Whole(m_grid->item(i, kPolicy)->text(), 0, 255);
            const auto screen = Whole(m_grid->item(i, kScreen)->text(), 0, 100);
            const auto lineweight = Whole(m_grid->item(i, kLineweight)->text(), 0, lineweights);
            if (!colour || !policy || !screen || !lineweight) {
                Report(QString::fromUtf8("Color_%1 的设置无效：颜色为 R,G,B 或“对象颜色”，颜色策略 0..255，"
                                         "淡显 0..100，线宽 0..%2。")
                           .arg(i + 1)
                           .arg(lineweights));
                // The first bad row ends the save and the dialog stays open, so the person can
                // correct the cell and save again.
                return;
            }
            // Both colour fields take the same word, so the mode colour follows the colour typed.
            s.color = s.modeColor = *colour;
            s.colorPolicy = *policy;
            s.screen = *screen;
            s.lineweight = *lineweight;
        }
        host::os::SafeWriteError error = host::os::SafeWriteError::None;
        if (!host::os::WriteFileSafely(m_path.toStdString(), host::helpers::PlotStyleTableText(edited),
                                       &error)) {
            Report(QString::fromStdString(host::os::SafeWriteMessage(error, m_path.toStdString())));
            m_failed = true;
            return;
        }
        // Reached only after a successful write; the script takes the Accepted result set here as
        // proof that the save worked.
        accept();
    }

    bool Failed() const { return m_failed; }

private:
    void Report(const QString& text) {
        std::fprintf(stderr, "styexe: %s\n", text.toUtf8().constData());
        // The message box waits for a click, which nobody can give on the offscreen platform, so
        // there the text goes to the error output alone.
        if (QGuiApplication::platformName() != "offscreen")
            QMessageBox::information(this, QString::fromUtf8("打印样式表编辑器"), text);
    }

    QString m_path;
    PlotStyleTable m_table;
    QTableWidget* m_grid = nullptr;
    bool m_failed = false;
};

// A script is a few lines; a larger file is no script.
constexpr std::size_t Max_Script_Bytes = 1 << 20;

// Applies the script's lines; false at a line that cannot be applied.
bool Run_Script(Style_Editor& editor, const QString& script) {
    // Read as every host reader reads: a pipe or a folder at the path is refused, never waited on.
    std::string bytes;
    host::os::ReadError error = host::os::ReadError::None;
    if (!host::os::ReadWholeFile(script.toStdString(), Max_Script_Bytes, bytes, &error)) {
        std::fprintf(stderr, "styexe: cannot read the script: %s\n",
                     host::os::ReadErrorMessage(error, script.toStdString()).c_str());
        return false;
    }
    // The stream below reads from this string through a pointer, so the string has to outlive the
    // loop.
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QTextStream in(&text, QIODevice::ReadOnly);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        // Blank lines and lines that start with # are passed over.
        if (words.isEmpty() || line.startsWith('#'))
            continue;
        if (words[0] == "set" && words.size() >= 4) {
            // The value is the rest of the line from the fourth word on, so it may hold spaces:
            // "set 5 color 255, 0, 0" passes "255, 0, 0".
            const QString value = line.section(' ', 3, -1, QString::SectionSkipEmpty);
            // An index that is not a number becomes 0 in toInt, which Set_Cell refuses.
            if (!editor.Set_Cell(words[1].toInt(), words[2], value))
                return false;
        } else if (words[0] == "png" && words.size() == 2) {
            editor.grab().save(words[1]);
        } else if (words[0] == "save") {
            editor.Save();
            // Save gives no result of its own; a refused cell or a failed write leaves the
            // dialog's result short of Accepted.
            if (editor.result() != QDialog::Accepted)
                return false;
            return true;
        } else if (words[0] == "cancel") {
            editor.reject();
            return true;
        } else {
            std::fprintf(stderr, "styexe: cannot apply the script line: %s\n", line.toUtf8().constData());
            return false;
        }
    }
    // A script has to end in save or cancel; running out of lines counts as a failure.
    std::fprintf(stderr, "styexe: the script ended while the dialog waited\n");
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // This has to come before QApplication, which picks its platform when constructed. The last
    // argument 0 keeps a QT_QPA_PLATFORM the user has already set.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    host::os::RemoveTemporariesWhenStopped();
    // Checked after QApplication has taken the options it knows out of argc and argv, so what
    // remains is the program name and the table's path.
    if (argc != 2) {
        std::fprintf(stderr, "usage: styexe.exe TABLE.ctb\n");
        return 1;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const auto loaded = host::plot::LoadPlotStyleTable(path.toStdString());
    if (!loaded.table) {
        std::fprintf(stderr, "styexe: %s: %s\n", argv[1], loaded.error.c_str());
        return 1;
    }
    Style_Editor editor(path, *loaded.table);
    const char* script = std::getenv("QUORLIN_STYLE_EDITOR_SCRIPT");
    if (script != nullptr) {
        // The script calls the dialog's methods directly, without exec, so the dialog is shown but
        // no event loop waits for a person.
        editor.show();
        const bool ok = Run_Script(editor, QString::fromLocal8Bit(script));
        return ok && !editor.Failed() ? 0 : 1;
    }
    editor.exec();
    return editor.Failed() ? 1 : 0;
}
