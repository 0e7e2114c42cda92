// The plot preview of one sheet of a batch dialog, with the stepping state the key watcher moves.
#include "host/ed/documents.h"
#include "host/gui/cwnd.h"
#include "host/gui/main_window.h"
#include "host/plot/plot_info.h"
#include "host/plot/preview_engine.h"
#include "plot/batch_dialog_link.h"
#include "plot/plot_settings_context.h"
#include "shell/watch_flags.h"

int Plot_Settings_Context::Preview(int kind, int row) {
    // Cleared before the first return, so a call that shows no preview leaves no stepping state
    // from an earlier one.
    g_Preview_Dialog_Kind = 0;
    g_Preview_Next_Row = -1;
    const int count = Batch_Dialog_Row_Count(kind);
    if (row < 0 || row >= count || count <= 0 || m_layout == nullptr)
        return count;
    // The buttons match the rows that exist: the first row gets next, the last previous, those
    // between both, and a single row none. This keeps the step at the end inside the dialog's
    // rows.
    long flags = 0;
    if (count > 1 && row == 0)
        flags = AcPlPlotFactory::kShowNextSheet;
    else if (count > 1 && row == count - 1)
        flags = AcPlPlotFactory::kShowPreviousSheet;
    else if (count > 1)
        flags = AcPlPlotFactory::kShowNextSheet | AcPlPlotFactory::kShowPreviousSheet;
    // Taken while the layout is still open, because Close_Layout clears m_layout.
    const AcDbObjectId layout_id = m_layout->objectId();
    AcPlPlotInfo info;
    info.setLayout(layout_id);
    info.setOverrideSettings(m_layout);
    Close_Layout();
    if (CWnd* frame = CWnd::FromHandle(adsw_acadMainWnd()))
        frame->SetFocus();
    AcPlPlotEngine* engine = nullptr;
    int status = 0;
    // The stepping state is set once an engine exists, before the preview shows.
    if (AcPlPlotFactory::createPreviewEngine(engine, flags) == Acad::eOk && engine != nullptr) {
        g_Preview_Dialog_Kind = kind;
        g_Preview_Next_Row = row;
        AcPlPlotInfoValidator validator;
        validator.setMediaMatchingPolicy(AcPlPlotInfoValidator::kMatchEnabled);
        AcPlPreviewEndPlotInfo end;
        // The plot info must be validated before the engine may use it.
        if (validator.validate(info) == Acad::eOk) {
            AcPlPlotPageInfo page;
            const ACHAR* name = L"";
            if (AcApDocument* document = acDocManager->curDocument())
                name = document->docTitle();
            engine->beginPlot(nullptr);
            engine->beginDocument(info, name, nullptr, 1, false, nullptr);
            engine->beginPage(page, info, true);
            engine->beginGenerateGraphics();
            engine->endGenerateGraphics();
            engine->endPage(&end);
            engine->endDocument();
            engine->endPlot();
            // The user's choice arrives with the end of the page. If no preview ran, status stays
            // 0 and the result is -3.
            status = end.mStatus;
        }
        engine->destroy();
    }
    if (status == AcPlPreviewEndPlotInfo::kNext)
        ++g_Preview_Next_Row;
    else if (status == AcPlPreviewEndPlotInfo::kPrevious)
        --g_Preview_Next_Row;
    // Shifts the host's codes: kNext, 3, becomes 0 and kPrevious, 4, becomes 1.
    return status - 3;
}
