#include "host/plot/plot_command.h"

#include "host/db/entities/image_probe.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/ed/prompts.h"
#include "host/ed/sysvar_api.h"
#include "host/os/known_folders.h"
#include "host/plot/device_lookup.h"
#include "host/plot/frontend/image_file.h"
#include "host/plot/plot_layout.h"
#include "host/plot/plot_settings_validator.h"
#include "host/plot/plot_stamp.h"
#include "host/plot/printer_job.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace host::plot {

namespace {

constexpr size_t kAnswerChars = 4096;

CommandLine& Line() {
    return EditorHost::Current()->commandLine();
}

std::function<void(const CString&)>& PlotFileListener() {
    static std::function<void(const CString&)> listener;
    return listener;
}

std::vector<CString>& LeftOutByLastPlot() {
    static std::vector<CString> lines;
    return lines;
}

// The notes of a plot made: what its page left out, shown even while prompts are hidden and kept
// for LastPlotLeftOut; then what it drew otherwise.
void TellNotes(const PlotLayoutResult& result) {
    for (const std::string& note : result.leftOut) {
        LeftOutByLastPlot().push_back(CString::FromUtf8(note));
        Line().Write(CString("\n") + CString::FromUtf8(note));
    }
    for (const std::string& note : result.notes)
        if (std::find(result.leftOut.begin(), result.leftOut.end(), note) == result.leftOut.end())
            Line().WritePrompt(CString("\n") + CString::FromUtf8(note));
}

// A failure line: shown even while prompts are hidden; the command ends as failed.
void Refuse(const CString& line) {
    Line().Write(CString("\n") + line);
    EditorHost::Current()->processor().MarkFailed();
}

// The user pressed Esc while the page was drawn: the command ends as cancelled, nothing written.
void Stopped() {
    Line().Write(CString("\n*取消*"));
    EditorHost::Current()->processor().MarkCancelled();
}

// What a prompt gave: a value, Enter (keep what the layout holds), or the end of the command.
enum class Reply { Value, Keep, Stop };

Reply FromStatus(int status) {
    return status == RTNORM || status == RTKWORD ? Reply::Value
           : status == RTNONE                    ? Reply::Keep
                                                 : Reply::Stop;
}

Reply AskYesNo(const char* question, bool& value) {
    CString prompt;
    prompt.Format(CString("\n%s [是(Y)/否(N)] <%s>: "), CString(question), CString(value ? "是" : "否"));
    acedInitGet(0, L"Yes No");
    ACHAR keyword[16];
    const Reply reply = FromStatus(acedGetKword(prompt, keyword, 16));
    if (reply == Reply::Value)
        value = CString(keyword) == CString("Yes");
    return reply;
}

Reply AskKeyword(const CString& prompt, const ACHAR* keywords, CString& keyword) {
    acedInitGet(0, keywords);
    ACHAR buffer[64];
    const Reply reply = FromStatus(acedGetKword(prompt, buffer, 64));
    keyword = buffer;
    return reply;
}

Reply AskText(const CString& prompt, CString& text) {
    std::wstring buffer(kAnswerChars, L'\0');
    const Reply reply = FromStatus(acedGetString(1, prompt, buffer.data(), buffer.size()));
    text = CString(buffer.c_str());
    if (reply == Reply::Value && text.IsEmpty())
        return Reply::Keep;
    return reply;
}

CString Number(double value) {
    CString text;
    text.Format(CString("%.6f"), value);
    return text;
}

CString Scale(double value) {
    CString text;
    text.Format(CString("%g"), value);
    return text;
}

AcGePoint3d ViewTarget() {
    resbuf value{};
    if (acedGetVar(L"TARGET", &value) == RTNORM && value.restype == RT3DPOINT)
        return {value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]};
    return AcGePoint3d::kOrigin;
}

AcDbDatabase* PlotDatabase() {
    if (AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase())
        return working;
    AcApDocument* doc = EditorHost::Current()->documents().curDocument();
    return doc != nullptr ? doc->database() : nullptr;
}

// "1:100", "1=100" or "2" (2:1): paper units per drawing units; false for other text.
bool ParseScale(const CString& text, double& paper, double& drawing) {
    const std::string utf8 = CString(text).Trim().ToUtf8();
    const std::size_t split = utf8.find_first_of(":=");
    char* end = nullptr;
    paper = std::strtod(utf8.c_str(), &end);
    drawing = 1;
    if (split != std::string::npos) {
        if (end != utf8.c_str() + split)
            return false;
        drawing = std::strtod(utf8.c_str() + split + 1, &end);
    }
    return !utf8.empty() && *end == 0 && std::isfinite(paper) && std::isfinite(drawing) && paper > 0 &&
           drawing > 0;
}

// One run of -PLOT: the layout's settings are copied, changed by the answers, plotted, and stored
// back only when the last-but-one answer says so.
class PlotRun {
public:
    explicit PlotRun(AcDbDatabase& db) : mDb(db) {}

    void Run() {
        bool detailed = false;
        if (AskYesNo("是否需要详细打印配置？", detailed) == Reply::Stop || !AskLayout() || !AskDevice())
            return;
        if (detailed && !AskDetails())
            return;
        CString path;
        if (!AskOutput(path))
            return;
        bool save = false;
        bool proceed = true;
        if (AskYesNo("是否保存对页面设置的修改？", save) == Reply::Stop ||
            AskYesNo("是否继续打印？", proceed) == Reply::Stop)
            return;
        if (save)
            Store();
        if (proceed)
            Plot(path);
    }

private:
    AcDbPlotSettingsValidator& Validator() { return *PlotSettingsValidator(); }
    const PlotSettingsData& Data() const { return mWorking.plotSettingsData(); }
    CString DeviceName() const { return CString(Data().plotCfgName.c_str()); }

    bool AskLayout() {
        CString active;
        acdbLayoutManager()->getActiveLayoutName(active, true, &mDb);
        CString prompt;
        prompt.Format(CString("\n输入布局名或 [?] <%s>: "), active);
        CString name;
        for (;;) {
            const Reply reply = AskText(prompt, name);
            if (reply == Reply::Stop)
                return false;
            if (reply == Reply::Keep)
                name = active;
            if (name != CString("?"))
                break;
            for (const AcDbObjectId id : LayoutsInTabOrder(mDb))
                if (AcDbLayout* layout = nullptr; acdbOpenObject(layout, id, AcDb::kForRead) == Acad::eOk) {
                    Line().WritePrompt(CString("\n") + CString(layout->layoutNameText().c_str()));
                    layout->close();
                }
        }
        mLayoutId = acdbLayoutManager()->findLayoutNamed(name, &mDb);
        AcDbLayout* layout = nullptr;
        if (mLayoutId.isNull() || acdbOpenObject(layout, mLayoutId, AcDb::kForRead) != Acad::eOk) {
            Refuse(CString("无法打印：布局“") + name + CString("”不存在。"));
            return false;
        }
        mLayoutName = CString(layout->layoutNameText().c_str());
        mModel = layout->getBlockTableRecordId() == mDb.modelSpaceId();
        mWorking.setPlotSettingsData(layout->plotSettingsData());
        layout->close();
        return true;
    }

    bool AskDevice() {
        CString prompt;
        prompt.Format(CString("\n输入输出设备的名称或 [?] <%s>: "), DeviceName());
        CString name;
        for (;;) {
            const Reply reply = AskText(prompt, name);
            if (reply == Reply::Stop)
                return false;
            if (reply == Reply::Keep)
                return LoadDevice();
            if (name != CString("?"))
                break;
            AcArray<const ACHAR*> devices;
            Validator().plotDeviceList(devices);
            for (int i = 0; i < devices.length(); ++i)
                Line().WritePrompt(CString("\n") + CString(devices[i]));
        }
        if (Validator().setPlotCfgName(&mWorking, name) != Acad::eOk) {
            Refuse(CString("无法打印：没有名为“") + name + CString("”的打印设备。"));
            return false;
        }
        return LoadDevice();
    }

    // The device named: one that cannot be used (the layout keeps a plotter of another machine) is
    // refused at the device's answer rather than after every question. "None" goes on, to be told
    // at the plot.
    bool LoadDevice() {
        const std::string name = DeviceName().ToUtf8();
        PlotDeviceResult found = FindPlotDevice(name, CurrentPlotFolders());
        mDevice = found.device;
        if (mDevice || name.empty() || IsNoDevice(name))
            return true;
        Refuse(CString("无法打印：") + CString(found.error.c_str()));
        return false;
    }

    const Medium* CurrentMedium() const {
        return mDevice ? FindMedium(mDevice->media, CString(Data().canonicalMediaName.c_str()).Utf16())
                       : nullptr;
    }

    bool AskDetails() {
        return AskPaper() && AskUnits() && AskOrientation() && AskArea() && AskScale() && AskOffset() &&
               AskStyles() && AskSpaceOptions();
    }

    bool AskPaper() {
        const Medium* medium = CurrentMedium();
        const CString shown =
            medium ? CString(medium->localizedName) : CString(Data().canonicalMediaName.c_str());
        CString prompt;
        prompt.Format(CString("\n输入图纸尺寸或 [?] <%s>: "), shown);
        CString name;
        for (;;) {
            const Reply reply = AskText(prompt, name);
            if (reply != Reply::Value)
                return reply == Reply::Keep;
            if (name != CString("?"))
                break;
            if (mDevice)
                for (const Medium& listed : mDevice->media)
                    Line().WritePrompt(CString("\n") + CString(listed.localizedName));
        }
        CString canonical = name;
        if (mDevice)
            for (const Medium& listed : mDevice->media)
                if (CString(listed.localizedName).CompareNoCase(name) == 0) {
                    canonical = CString(listed.canonicalName);
                    break;
                }
        if (Validator().setCanonicalMediaName(&mWorking, canonical) != Acad::eOk) {
            Refuse(CString("无法打印：设备 ") + DeviceName() + CString(" 没有图纸“") + name + CString("”。"));
            return false;
        }
        return true;
    }

    bool AskUnits() {
        const bool inches = Data().paperUnits == AcDbPlotSettings::kInches;
        CString keyword;
        const Reply reply = AskKeyword(CString(inches ? "\n输入图纸单位 [英寸(I)/毫米(M)] <英寸>: "
                                                      : "\n输入图纸单位 [英寸(I)/毫米(M)] <毫米>: "),
                                       L"Inches Millimeters", keyword);
        if (reply == Reply::Value)
            Validator().setPlotPaperUnits(&mWorking, keyword == CString("Inches")
                                                         ? AcDbPlotSettings::kInches
                                                         : AcDbPlotSettings::kMillimeters);
        return reply != Reply::Stop;
    }

    // Landscape turns a wide medium by 0 and a tall one by a quarter; upside down adds a half turn.
    bool AskOrientation() {
        const Medium* medium = CurrentMedium();
        const bool wide = medium == nullptr || medium->width >= medium->height;
        int base = Data().rotation % 2;
        bool upsideDown = Data().rotation >= 2;
        const bool landscape = wide == (base == 0);
        CString keyword;
        const Reply reply = AskKeyword(CString(landscape ? "\n输入图形方向 [纵向(P)/横向(L)] <横向>: "
                                                         : "\n输入图形方向 [纵向(P)/横向(L)] <纵向>: "),
                                       L"Portrait Landscape", keyword);
        if (reply == Reply::Stop)
            return false;
        if (reply == Reply::Value)
            base = (keyword == CString("Landscape")) == wide ? 0 : 1;
        if (AskYesNo("是否上下颠倒打印？", upsideDown) == Reply::Stop)
            return false;
        Validator().setPlotRotation(&mWorking,
                                    static_cast<AcDbPlotSettings::PlotRotation>(base + (upsideDown ? 2 : 0)));
        return true;
    }

    // Only a window is offered; its corners are asked in the current coordinates and stored, in
    // model space, relative to the view target as the layout keeps them.
    bool AskArea() {
        CString keyword;
        if (AskKeyword(CString("\n输入打印区域 [窗口(W)] <窗口>: "), L"Window", keyword) == Reply::Stop)
            return false;
        Validator().setPlotType(&mWorking, AcDbPlotSettings::kWindow);
        const AcGePoint3d target = mModel ? ViewTarget() : AcGePoint3d::kOrigin;
        double corners[4] = {Data().windowMinX, Data().windowMinY, Data().windowMaxX, Data().windowMaxY};
        const char* names[2] = {"左下角", "右上角"};
        for (int i = 0; i < 2; ++i) {
            CString prompt;
            prompt.Format(CString("\n输入窗口的%s <%s,%s>: "), CString(names[i]),
                          Number(corners[2 * i] + target.x), Number(corners[2 * i + 1] + target.y));
            ads_point point;
            const Reply reply = FromStatus(acedGetPoint(nullptr, prompt, point));
            if (reply == Reply::Stop)
                return false;
            if (reply == Reply::Value) {
                corners[2 * i] = point[0] - target.x;
                corners[2 * i + 1] = point[1] - target.y;
            }
        }
        Validator().setPlotWindowArea(&mWorking, corners[0], corners[1], corners[2], corners[3]);
        return true;
    }

    bool AskScale() {
        const bool fit = Data().useStandardScale && Data().stdScaleType == AcDbPlotSettings::kScaleToFit;
        const bool inches = Data().paperUnits == AcDbPlotSettings::kInches;
        CString shown = CString("布满");
        if (!fit && Data().useStandardScale) {
            shown =
                Scale(StandardScaleValue(static_cast<AcDbPlotSettings::StdScaleType>(Data().stdScaleType))) +
                CString("=1");
        } else if (!fit) {
            shown = Scale(Data().customNumerator) + CString("=") + Scale(Data().customDenominator);
        }
        CString prompt;
        prompt.Format(CString("\n输入打印比例 (打印的 %s=图形单位) 或 [布满(F)] <%s>: "),
                      CString(inches ? "英寸" : "毫米"), shown);
        for (;;) {
            CString text;
            const Reply reply = AskText(prompt, text);
            if (reply != Reply::Value)
                return reply == Reply::Keep;
            text.Trim();
            if (CString("Fit").Left(text.GetLength()).CompareNoCase(text) == 0 || text == CString("布满")) {
                Validator().setUseStandardScale(&mWorking, true);
                Validator().setStdScaleType(&mWorking, AcDbPlotSettings::kScaleToFit);
                return true;
            }
            double paper = 0, drawing = 0;
            if (ParseScale(text, paper, drawing)) {
                Validator().setUseStandardScale(&mWorking, false);
                Validator().setCustomPrintScale(&mWorking, paper, drawing);
                return true;
            }
            Line().Write(CString("\n需要比例 (如 1:100) 或 F。"));
        }
    }

    bool AskOffset() {
        CString shown = CString("居中打印");
        if (!Data().plotCentered)
            shown = Number(Data().originX) + CString(",") + Number(Data().originY);
        CString prompt;
        prompt.Format(CString("\n输入打印偏移 (x,y) 或 [居中打印(C)] <%s>: "), shown);
        acedInitGet(0, L"Center");
        ads_point point;
        const int status = acedGetPoint(nullptr, prompt, point);
        if (status == RTKWORD) {
            Validator().setPlotCentered(&mWorking, true);
        } else if (status == RTNORM) {
            Validator().setPlotCentered(&mWorking, false);
            Validator().setPlotOrigin(&mWorking, point[0], point[1]);
        }
        return FromStatus(status) != Reply::Stop;
    }

    bool AskStyles() {
        bool withStyles = Data().plotPlotStyles;
        if (AskYesNo("是否按样式打印？", withStyles) == Reply::Stop)
            return false;
        mWorking.setPlotPlotStyles(withStyles);
        const CString current(Data().currentStyleSheet.c_str());
        CString prompt;
        prompt.Format(CString("\n输入打印样式表名称或 [?] (输入 . 表示无) <%s>: "),
                      current.IsEmpty() ? CString("无") : current);
        CString name;
        for (;;) {
            const Reply reply = AskText(prompt, name);
            if (reply == Reply::Stop)
                return false;
            if (reply == Reply::Keep)
                break;
            if (name != CString("?")) {
                const CString chosen = name == CString(".") ? CString() : name;
                if (Validator().setCurrentStyleSheet(&mWorking, chosen) != Acad::eOk) {
                    Refuse(CString("无法打印：没有名为“") + name + CString("”的打印样式表。"));
                    return false;
                }
                break;
            }
            AcArray<const ACHAR*> styles;
            Validator().plotStyleSheetList(styles);
            for (int i = 0; i < styles.length(); ++i)
                Line().WritePrompt(CString("\n") + CString(styles[i]));
        }
        bool lineweights = Data().printLineweights;
        if (AskYesNo("是否打印线宽？", lineweights) == Reply::Stop)
            return false;
        mWorking.setPrintLineweights(lineweights);
        return true;
    }

    // Model space: the shade plot setting; a paper layout: its three paper-space questions.
    bool AskSpaceOptions() {
        if (mModel) {
            static const char* const kShown[] = {"按显示", "线框", "消隐", "渲染"};
            CString prompt;
            prompt.Format(CString("\n输入着色打印设置 [按显示(A)/线框(W)/消隐(H)/渲染(R)] <%s>: "),
                          CString(kShown[std::clamp(static_cast<int>(mWorking.shadePlot()), 0, 3)]));
            CString keyword;
            const Reply reply = AskKeyword(prompt, L"As-displayed Wireframe Hidden Rendered", keyword);
            if (reply == Reply::Value) {
                const CString names[] = {CString("As-displayed"), CString("Wireframe"), CString("Hidden"),
                                         CString("Rendered")};
                for (int i = 0; i < 4; ++i)
                    if (keyword == names[i])
                        mWorking.setShadePlot(static_cast<AcDbPlotSettings::ShadePlotType>(i));
            }
            return reply != Reply::Stop;
        }
        bool scaleLineweights = mWorking.scaleLineweights();
        bool paperFirst = !mWorking.drawViewportsFirst();
        bool hidePaper = mWorking.plotHidden();
        if (AskYesNo("是否按打印比例缩放线宽？", scaleLineweights) == Reply::Stop ||
            AskYesNo("是否先打印图纸空间？", paperFirst) == Reply::Stop ||
            AskYesNo("是否隐藏图纸空间对象？", hidePaper) == Reply::Stop)
            return false;
        mWorking.setScaleLineweights(scaleLineweights);
        mWorking.setDrawViewportsFirst(!paperFirst);
        mWorking.setPlotHidden(hidePaper);
        return true;
    }

    // The file question for devices that can also print, then the file name. A name without a
    // folder, or a relative one, is taken in the drawing's folder; no extension is added.
    bool AskOutput(CString& path) {
        mToFile = !mDevice || mDevice->config.fileOnly || mDevice->config.plotToFile;
        if (!mDevice || !mDevice->config.fileOnly) {
            if (AskYesNo("是否打印到文件？", mToFile) == Reply::Stop)
                return false;
        }
        if (!mToFile)
            return true;
        const std::filesystem::path folder = DrawingFolder();
        std::string extension;
        if (mDevice && mDevice->config.kind)
            extension = OutputKindExtension(*mDevice->config.kind);
        const std::filesystem::path proposed =
            folder / (CString(DrawingStem()).ToUtf8() + "-" + mLayoutName.ToUtf8() + extension);
        CString prompt;
        prompt.Format(CString("\n输入文件名 <%s>: "), CString::FromUtf8(proposed.string()));
        CString answer;
        const Reply reply = AskText(prompt, answer);
        if (reply == Reply::Stop)
            return false;
        std::filesystem::path chosen =
            reply == Reply::Keep ? proposed : std::filesystem::path(answer.ToUtf8());
        if (chosen.is_relative())
            chosen = folder / chosen;
        path = CString::FromUtf8(chosen.string());
        return true;
    }

    std::u16string DrawingStem() const {
        const ACHAR* name = nullptr;
        std::u16string file;
        if (mDb.getFilename(name) == Acad::eOk && name != nullptr)
            file = CString(name).Utf16();
        file = file.substr(file.find_last_of(u'/') + 1);
        file = file.substr(0, file.find_last_of(u'.'));
        return file.empty() ? u"Drawing1" : file;
    }

    // The drawing's folder; for a drawing never saved, the user's profile folder.
    std::filesystem::path DrawingFolder() const {
        const ACHAR* name = nullptr;
        if (mDb.getFilename(name) == Acad::eOk && name != nullptr) {
            const std::filesystem::path file(CString(name).ToUtf8());
            if (file.has_parent_path() && file.is_absolute())
                return file.parent_path();
        }
        if (const CString profile = host::os::SpecialFolder(CSIDL_PROFILE); !profile.IsEmpty())
            return profile.ToUtf8();
        return std::filesystem::current_path();
    }

    void Store() {
        AcDbLayout* layout = nullptr;
        if (acdbOpenObject(layout, mLayoutId, AcDb::kForWrite) != Acad::eOk) {
            Refuse(CString("无法保存页面设置：布局不能打开。"));
            return;
        }
        layout->setPlotSettingsData(Data());
        layout->close();
    }

    void Plot(const CString& path) {
        if (!mToFile && mDevice && mDevice->printer) {
            PrintOnPrinter();
            return;
        }
        if (!mToFile) {
            Refuse(CString("无法打印到 ") + DeviceName() + CString("：此主机没有打印端口，请打印到文件。"));
            return;
        }
        const PlotLayoutResult result = PlotLayoutWithSettings(mDb, mLayoutId, Data(), path.ToUtf8());
        if (result.stopped) {
            Stopped();
            return;
        }
        if (!result.ok) {
            Refuse(CString::FromUtf8(result.message));
            return;
        }
        TellNotes(result);
        Line().WritePrompt(CString("\n已打印到文件 ") + path + CString("。"));
        if (PlotFileListener())
            PlotFileListener()(path);
    }

    // The page goes to the printer's queue; the command returns once the spooler has it.
    void PrintOnPrinter() {
        const std::string title = CString(DrawingStem()).ToUtf8() + "-" + mLayoutName.ToUtf8();
        const PlotLayoutResult result =
            PrintLayoutOnPrinter(mDb, mLayoutId, Data(), mDevice->name, title, CurrentPrinterSource());
        if (result.stopped) {
            Stopped();
            return;
        }
        if (!result.ok) {
            Refuse(CString("无法打印：") + CString::FromUtf8(result.message));
            return;
        }
        TellNotes(result);
        Line().WritePrompt(CString("\n已送往打印机 ") + DeviceName() + CString("。"));
    }

    AcDbDatabase& mDb;
    AcDbObjectId mLayoutId;
    CString mLayoutName;
    bool mModel = true;
    AcDbPlotSettings mWorking;
    std::shared_ptr<const PlotDevice> mDevice;
    bool mToFile = true;
};

void CmdPlot() {
    LeftOutByLastPlot().clear();
    AcDbDatabase* db = PlotDatabase();
    if (db == nullptr) {
        Refuse(CString("无法打印：没有打开的图形。"));
        return;
    }
    PlotRun(*db).Run();
}

// Asks until Enter: "O" (On) or "OFF".
void CmdPlotStamp() {
    for (;;) {
        CString keyword;
        const Reply reply = AskKeyword(CString(PlotStampOn() ? "\n输入选项 [开(O)/关(OFF)] <开>: "
                                                             : "\n输入选项 [开(O)/关(OFF)] <关>: "),
                                       L"On OFF", keyword);
        if (reply != Reply::Value)
            return;
        SetPlotStampOn(keyword == CString("On"));
    }
}

} // namespace

void RegisterPlotCommands(EditorHost& host) {
    acdbHostApplicationServices()->registerPlotSettingsValidator(PlotSettingsValidator());
    // A raster image definition loads only a picture that the plot can draw.
    host::ent::SetImageFileReader([](const std::string& path) {
        PagePixels image;
        return LoadImagePixels(path, image);
    });
    void* const previous = host.commands().RegisteringModule();
    host.commands().SetRegisteringModule(nullptr);
    host.commands().addCommand(L"ACAD", L"-PLOT", L"-PLOT", ACRX_CMD_MODAL, &CmdPlot);
    host.commands().addCommand(L"ACAD", L"-PLOTSTAMP", L"-PLOTSTAMP", ACRX_CMD_MODAL, &CmdPlotStamp);
    host.commands().SetRegisteringModule(previous);
}

std::vector<CString> LastPlotLeftOut() {
    return LeftOutByLastPlot();
}

void SetPlotFileListener(std::function<void(const CString& path)> listener) {
    PlotFileListener() = std::move(listener);
}

} // namespace host::plot
