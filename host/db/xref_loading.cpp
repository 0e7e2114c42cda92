#include "host/db/xref_loading.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/database_impl.h"
#include "host/db/dim_style_table.h"
#include "host/db/drawn_walk.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/dxf/file_io.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/text_style_table.h"
#include "host/db/work_budget.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace host {

namespace {

namespace fs = std::filesystem;

std::string Utf8Of(const std::wstring& text) {
    return Utf16ToUtf8(WideToUtf16(text));
}

std::wstring WideOf(const std::string& text) {
    return Utf16ToWide(Utf8ToUtf16(text));
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::function<std::vector<std::wstring>()>& SupportFolders() {
    static std::function<std::vector<std::wstring>()> folders;
    return folders;
}

std::atomic<std::uint64_t> gFileReads{0};

// The file an entry of `folder` names without regard to case (the exact name first); none when the
// folder holds no such file.
std::optional<fs::path> EntryIn(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    const fs::path exact = folder / name;
    if (fs::is_regular_file(exact, ec))
        return exact;
    const std::string wanted = Lower(name);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (Lower(it->path().filename().string()) == wanted && it->is_regular_file(ec))
            return it->path();
    return std::nullopt;
}

// The file a path names, each folder on the way and the name matched without regard to case where
// the exact one is not there; a ".dwg" name is read as the DXF of the same name.
std::optional<fs::path> FileAt(const fs::path& path) {
    if (!path.has_filename())
        return std::nullopt;
    fs::path folder = path.root_path();
    std::error_code ec;
    for (const fs::path& part : path.parent_path().relative_path()) {
        const std::string name = part.string();
        if (name == "." || name == "..") {
            folder /= part;
            continue;
        }
        if (fs::is_directory(folder / part, ec)) {
            folder /= part;
            continue;
        }
        const std::string wanted = Lower(name);
        bool found = false;
        for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
             it.increment(ec))
            if (Lower(it->path().filename().string()) == wanted && it->is_directory(ec)) {
                folder = it->path();
                found = true;
                break;
            }
        if (!found)
            return std::nullopt;
    }
    const std::string name = path.filename().string();
    if (Lower(path.extension().string()) == ".dwg") {
        const std::string stem = name.substr(0, name.size() - 4);
        if (std::optional<fs::path> dxf = EntryIn(folder, stem + ".dxf"))
            return dxf;
    }
    return EntryIn(folder, name);
}

// A path as written in a drawing: "\" separates folders as "/" does.
fs::path WrittenPath(const std::wstring& written) {
    std::string text = Utf8Of(written);
    std::replace(text.begin(), text.end(), '\\', '/');
    return fs::path(text);
}

bool IsRelative(const std::wstring& written) {
    const fs::path path = WrittenPath(written);
    const std::string text = path.string();
    // "C:/frames/tk.dwg" names a drive: absolute on the platform.
    const bool drive = text.size() >= 2 && text[1] == ':' &&
                       ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
    return !path.empty() && !path.is_absolute() && !drive;
}

// The file of the reference: its path as written, else its name in the drawing's folder, else in
// the support folders.
std::optional<fs::path> FindXrefFile(const std::wstring& written, const fs::path& folder) {
    const fs::path path = WrittenPath(written);
    if (path.empty() || !path.has_filename())
        return std::nullopt;
    std::vector<fs::path> tried;
    if (path.is_absolute())
        tried.push_back(path);
    else if (IsRelative(written) && !folder.empty())
        tried.push_back(folder / path);
    if (!folder.empty())
        tried.push_back(folder / path.filename());
    if (const auto& support = SupportFolders())
        for (const std::wstring& each : support())
            if (!each.empty())
                tried.push_back(fs::path(Utf8Of(each)) / path.filename());
    for (const fs::path& candidate : tried)
        if (std::optional<fs::path> found = FileAt(candidate.lexically_normal())) {
            std::error_code ec;
            const fs::path canonical = fs::weakly_canonical(*found, ec);
            return ec ? found->lexically_normal() : canonical;
        }
    return std::nullopt;
}

// The files read, kept while they keep their size and time: each is read from disk once however
// many references and drawings name it.
class FileCache {
public:
    // The file's text; null with `error` set when it cannot be read.
    std::shared_ptr<const std::string> text(const fs::path& file, std::string& error) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file, ec);
        const fs::file_time_type time = fs::last_write_time(file, ec);
        const std::lock_guard lock(mMutex);
        const std::string key = file.string();
        if (!ec)
            for (auto it = mFiles.begin(); it != mFiles.end(); ++it)
                if (it->path == key && it->size == size && it->time == time) {
                    mFiles.splice(mFiles.begin(), mFiles, it);
                    return it->text;
                }
        dxf::FileText read;
        if (dxf::ReadWholeFile(key, read, error) != dxf::FileResult::Ok)
            return nullptr;
        gFileReads.fetch_add(1, std::memory_order_relaxed);
        auto text = std::make_shared<const std::string>(read.view());
        std::erase_if(mFiles, [&key](const Entry& entry) { return entry.path == key; });
        mFiles.push_front({key, size, time, text});
        mBytes = 0;
        for (auto it = mFiles.begin(); it != mFiles.end();) {
            mBytes += it->text->size();
            // The newest is kept whatever its size.
            if (it != mFiles.begin() && (mBytes > kMostBytes || mFiles.size() > kMostFiles)) {
                mBytes -= it->text->size();
                it = mFiles.erase(it);
            } else {
                ++it;
            }
        }
        return text;
    }

private:
    static constexpr std::size_t kMostFiles = 64;
    static constexpr std::size_t kMostBytes = std::size_t{256} << 20;
    struct Entry {
        std::string path;
        std::uintmax_t size = 0;
        fs::file_time_type time;
        std::shared_ptr<const std::string> text;
    };
    std::mutex mMutex;
    std::list<Entry> mFiles;
    std::size_t mBytes = 0;
};

FileCache& Files() {
    static FileCache cache;
    return cache;
}

template <class Table> Table* TableOf(AcDbObjectId id) {
    return Table::cast(ObjectOf(id));
}

// A record of `db` by name, or null.
AcDbObjectId Named(AcDbObjectId tableId, const std::wstring& name) {
    const auto* table = AcDbSymbolTable::cast(ObjectOf(tableId));
    AcDbObjectId id;
    if (table == nullptr || table->getAt(name.c_str(), id) != Acad::eOk)
        return AcDbObjectId();
    return id;
}

bool SameName(const std::wstring& a, const wchar_t* b) {
    return FoldName(a.c_str()) == FoldName(b);
}

// Gives the records of a loaded file's table their dependent names ("TK_A3|WALL") and flags, but
// those the drawing's own stand for (`kept`); answers, by record, what its entities are to name
// instead: the drawing's record of the same name where the drawing holds one.
void NameDependents(AcDbObjectId tableId, AcDbObjectId drawingTableId, const std::wstring& prefix,
                    bool (*kept)(const std::wstring&), std::unordered_map<AcDbObjectId, AcDbObjectId>& into) {
    const auto* table = AcDbSymbolTable::cast(ObjectOf(tableId));
    if (table == nullptr)
        return;
    for (const AcDbObjectId id : table->recordIds()) {
        auto* record = AcDbSymbolTableRecord::cast(ObjectOf(id));
        if (record == nullptr || id.isErased())
            continue;
        const std::wstring name = record->nameText();
        if (kept(name)) {
            if (const AcDbObjectId own = Named(drawingTableId, name); !own.isNull())
                into[id] = own;
            continue;
        }
        // Records of the file's own references are theirs already ("B|WALL").
        if (name.empty() || record->isDependent() || name.find(L'|') != std::wstring::npos)
            continue;
        const std::wstring dependent = prefix + L"|" + name;
        if (record->setName(dependent.c_str()) != Acad::eOk)
            continue;
        SetXrefFlags(*record, kDependentFlag | kResolvedFlag);
        if (const AcDbObjectId own = Named(drawingTableId, dependent); !own.isNull())
            into[id] = own;
    }
}

bool KeptLayer(const std::wstring& name) {
    return SameName(name, L"0");
}

bool KeptLinetype(const std::wstring& name) {
    return SameName(name, L"ByLayer") || SameName(name, L"ByBlock") || SameName(name, L"Continuous");
}

bool NoneKept(const std::wstring&) {
    return false;
}

bool KeptBlock(const std::wstring& name) {
    // The spaces and anonymous blocks keep their names.
    return !name.empty() && name[0] == L'*';
}

// Makes a database read from a reference's file what the drawing `drawing` shows of it: dependent
// names, and its entities on the drawing's records where the drawing holds them. Each object looked
// at spends from the budget; false, the content left half made, when the budget ended.
bool Adopt(AcDbDatabase& content, AcDbDatabase& drawing, const std::wstring& prefix, WorkBudget& budget) {
    std::unordered_map<AcDbObjectId, AcDbObjectId> layers, linetypes, styles, unused;
    NameDependents(content.layerTableId(), drawing.layerTableId(), prefix, KeptLayer, layers);
    NameDependents(content.linetypeTableId(), drawing.linetypeTableId(), prefix, KeptLinetype, linetypes);
    NameDependents(content.textStyleTableId(), drawing.textStyleTableId(), prefix, NoneKept, styles);
    NameDependents(content.dimStyleTableId(), AcDbObjectId(), prefix, NoneKept, unused);
    const auto* blocks = AcDbSymbolTable::cast(ObjectOf(content.blockTableId()));
    for (const AcDbObjectId id : blocks != nullptr ? blocks->recordIds() : std::vector<AcDbObjectId>()) {
        auto* block = AcDbBlockTableRecord::cast(ObjectOf(id));
        if (block == nullptr || id.isErased() || KeptBlock(block->nameText()) ||
            block->isFromExternalReference() || block->isDependent())
            continue;
        if (block->setName((prefix + L"|" + block->nameText()).c_str()) == Acad::eOk)
            SetXrefFlags(*block, kDependentFlag | kResolvedFlag);
    }
    const auto mapped = [](const std::unordered_map<AcDbObjectId, AcDbObjectId>& map, AcDbObjectId id) {
        const auto found = map.find(id);
        return found != map.end() ? found->second : id;
    };
    for (ObjectSlot& slot : content.impl().slots) {
        if (!budget.Spend(kVisitWork))
            return false;
        if (auto* layer = AcDbLayerTableRecord::cast(slot.object)) {
            if (const AcDbObjectId to = mapped(linetypes, layer->linetypeObjectId());
                to != layer->linetypeObjectId())
                layer->setLinetypeObjectId(to);
            continue;
        }
        auto* entity = AcDbEntity::cast(slot.object);
        if (entity == nullptr)
            continue;
        if (const AcDbObjectId to = mapped(layers, entity->layerId()); to != entity->layerId())
            entity->setLayer(to);
        if (const AcDbObjectId to = mapped(linetypes, entity->linetypeId()); to != entity->linetypeId())
            entity->setLinetype(to);
        if (auto* text = AcDbText::cast(entity)) {
            if (const AcDbObjectId to = mapped(styles, text->textStyle()); to != text->textStyle())
                text->setTextStyle(to);
        } else if (auto* mtext = AcDbMText::cast(entity)) {
            if (const AcDbObjectId to = mapped(styles, mtext->textStyle()); to != mtext->textStyle())
                mtext->setTextStyle(to);
        }
    }
    return true;
}

// The blocks the database's references name, each object looked at spending from the budget; those
// found until it ended.
std::unordered_set<AcDbObjectId> ReferencedBlocks(AcDbDatabase& db, WorkBudget& budget) {
    std::unordered_set<AcDbObjectId> blocks;
    for (const ObjectSlot& slot : db.impl().slots) {
        if (!budget.Spend(kVisitWork))
            break;
        if (const auto* reference = AcDbBlockReference::cast(slot.object);
            reference != nullptr && !slot.erased)
            blocks.insert(reference->blockTableRecord());
    }
    return blocks;
}

std::string Quoted(const std::wstring& text) {
    return "“" + Utf8Of(text) + "”";
}

// Loads the references of one database read (the drawing, or a reference's file in it), depth
// first, each database made owned by the drawing.
class Loader {
public:
    explicit Loader(AcDbDatabase& drawing)
        : mDrawing(drawing), mBudget(kWorkBound, std::function<bool()>()) {}

    void load(AcDbDatabase& db, const fs::path& file, const std::string& label) {
        std::error_code ec;
        const fs::path folder = file.parent_path();
        const fs::path canonical = file.empty() ? fs::path() : fs::weakly_canonical(file, ec);
        mChain.push_back(ec ? file : canonical);
        const bool nested = mChain.size() > 1;
        const auto* table = AcDbSymbolTable::cast(ObjectOf(db.blockTableId()));
        const std::vector<AcDbObjectId> ids =
            table != nullptr ? table->recordIds() : std::vector<AcDbObjectId>();
        std::optional<std::unordered_set<AcDbObjectId>> referenced;
        for (const AcDbObjectId id : ids) {
            auto* block = AcDbBlockTableRecord::cast(ObjectOf(id));
            if (block == nullptr || id.isErased() || !block->isFromExternalReference())
                continue;
            // The platform's rule: an overlay is seen only by the drawing that attaches it.
            if (nested && block->isFromOverlayReference()) {
                block->setXrefLink(
                    {WideOf(folder.string()), std::wstring(), nullptr, AcDb::kXrfUnreferenced});
                continue;
            }
            // A reference the file keeps for one of its references (flag 16, a nested one) loads
            // through that one, unless the file's own entities refer to it (as other writers mark
            // a reference they attach). Once the budget ended, each reference left is told unloaded.
            if (block->isDependent()) {
                if (!referenced)
                    referenced = ReferencedBlocks(db, mBudget);
                if (!mBudget.Ended() && !referenced->contains(id))
                    continue;
            }
            loadOne(*block, folder,
                    label.empty() ? Quoted(block->nameText()) : label + "中的" + Quoted(block->nameText()));
        }
        mChain.pop_back();
    }

private:
    void loadOne(AcDbBlockTableRecord& block, const fs::path& folder, const std::string& name) {
        const ACHAR* written = nullptr;
        block.pathName(written);
        const std::wstring path = written != nullptr ? written : L"";
        XrefLink link;
        link.baseFolder = WideOf(folder.string());
        const std::string told = "外部参照" + name + "（" + Utf8Of(path) + "）";
        const auto notLoaded = [&](AcDb::XrefStatus status, const std::string& why) {
            link.status = status;
            block.setXrefLink(link);
            note(told + why);
        };
        if (block.isUnloaded())
            return notLoaded(AcDb::kXrfUnloaded, "在图形中已卸载，未载入");
        if (mBudget.Ended())
            return notLoaded(AcDb::kXrfUnresolved, stopNote());
        const std::optional<fs::path> found = FindXrefFile(path, folder);
        if (!found)
            return notLoaded(AcDb::kXrfFileNotFound, "未载入，不画出：找不到文件");
        link.file = WideOf(found->string());
        if (std::find(mChain.begin(), mChain.end(), *found) != mChain.end())
            return notLoaded(AcDb::kXrfUnresolved,
                             "未载入，不画出：它参照的文件“" + found->string() + "”正在载入，形成循环");
        if (mChain.size() > kMaxBlockNesting)
            return notLoaded(AcDb::kXrfUnresolved,
                             "未载入，不画出：外部参照嵌套超过 " + std::to_string(kMaxBlockNesting) + " 层");
        std::string error;
        const std::shared_ptr<const std::string> text = Files().text(*found, error);
        if (text == nullptr)
            return notLoaded(AcDb::kXrfUnresolved, "未载入，不画出：" + error);
        auto content = std::make_unique<AcDbDatabase>(false, true);
        Acad::ErrorStatus read;
        {
            const dxf::CountedReading counted;
            read = dxf::ReadDxfFromMemory(*content, *text);
        }
        if (mBudget.Ended())
            return notLoaded(AcDb::kXrfUnresolved, stopNote());
        if (read != Acad::eOk)
            return notLoaded(AcDb::kXrfUnresolved,
                             "未载入，不画出：“" + found->string() + "”" + dxf::LastDxfError());
        SetFilename(*content, link.file);
        load(*content, *found, name);
        if (!Adopt(*content, mDrawing, block.nameText(), mBudget))
            return notLoaded(AcDb::kXrfUnresolved, stopNote());
        content->impl().xrefContent = true;
        link.content = content.get();
        link.status = AcDb::kXrfResolved;
        block.setXrefLink(link);
        mDrawing.impl().xrefContents.push_back(std::move(content));
    }

    std::string stopNote() const {
        return mBudget.Stopped() ? "未载入，不画出：载入时按了 Esc" : "未载入，不画出：载入已达工作量的上限";
    }

    void note(const std::string& text) { mDrawing.impl().xrefNotes.push_back(text); }

    AcDbDatabase& mDrawing;
    WorkBudget mBudget;
    std::vector<fs::path> mChain;
};

} // namespace

void LoadExternalReferences(AcDbDatabase& db, const std::wstring& drawingPath) {
    DatabaseImpl& impl = db.impl();
    impl.xrefContents.clear();
    impl.xrefNotes.clear();
    std::error_code ec;
    const fs::path file = drawingPath.empty() ? fs::path() : fs::absolute(Utf8Of(drawingPath), ec);
    Loader(db).load(db, ec ? fs::path(Utf8Of(drawingPath)) : file.lexically_normal(), std::string());
}

const std::vector<std::string>& ExternalReferenceNotes(const AcDbDatabase& db) {
    return db.impl().xrefNotes;
}

void SetSupportFolders(std::function<std::vector<std::wstring>()> folders) {
    SupportFolders() = std::move(folders);
}

std::uint64_t ExternalReferenceFileReads() {
    return gFileReads.load(std::memory_order_relaxed);
}

std::wstring XrefPathFrom(const std::wstring& path, const std::wstring& baseFolder, const std::wstring& file,
                          const std::wstring& targetFolder) {
    if (baseFolder.empty() || targetFolder.empty() || !IsRelative(path))
        return path;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::path(Utf8Of(baseFolder)), ec);
    const fs::path target = fs::weakly_canonical(fs::path(Utf8Of(targetFolder)), ec);
    if (ec || base == target)
        return path;
    const fs::path named =
        file.empty() ? (base / WrittenPath(path)).lexically_normal() : fs::path(Utf8Of(file));
    fs::path relative = named.lexically_relative(target);
    if (relative.empty())
        return path;
    // The extension as written: a ".dwg" the host found as the DXF of the same name stays ".dwg".
    const fs::path written = WrittenPath(path);
    if (Lower(written.extension().string()) != Lower(relative.extension().string()))
        relative.replace_extension(written.extension());
    return WideOf(relative.generic_string());
}

} // namespace host
