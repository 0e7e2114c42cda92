#include "host/ed/selection_filter.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entity.h"
#include "host/db/open.h"
#include "host/db/symbol_table.h"

#include <vector>

namespace host {

struct SelectionFilter::Node {
    enum class Kind { All, Any, Not, Type, Layer, Block, Color };
    Kind kind = Kind::All;
    std::vector<std::shared_ptr<const Node>> children;
    CString text;
    int number = 0;
};

namespace {

using Node = SelectionFilter::Node;

bool WildMatch(std::u16string_view name, std::u16string_view pattern) {
    if (pattern.empty())
        return name.empty();
    if (pattern[0] == u'*')
        return WildMatch(name, pattern.substr(1)) || (!name.empty() && WildMatch(name.substr(1), pattern));
    return !name.empty() && (pattern[0] == u'?' || pattern[0] == name[0]) &&
           WildMatch(name.substr(1), pattern.substr(1));
}

CString Upper(const CString& text) {
    CString upper = text;
    upper.MakeUpper();
    return upper;
}

CString RecordName(AcDbObjectId id) {
    AcDbSymbolTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk)
        return CString();
    const ACHAR* name = nullptr;
    record->getName(name);
    CString result(name != nullptr ? name : L"");
    record->close();
    return result;
}

// Parses items until the end of the chain or the closing tag; false on a malformed chain.
bool ParseGroup(const resbuf*& rb, Node& group, const CString& closing) {
    for (; rb != nullptr; rb = rb->rbnext) {
        auto node = std::make_shared<Node>();
        switch (rb->restype) {
        case -4: {
            const CString tag = Upper(CString(rb->resval.rstring != nullptr ? rb->resval.rstring : L""));
            if (tag == closing)
                return true;
            if (tag == CString("<OR"))
                node->kind = Node::Kind::Any;
            else if (tag == CString("<AND"))
                node->kind = Node::Kind::All;
            else if (tag == CString("<NOT"))
                node->kind = Node::Kind::Not;
            else
                return false;
            const CString close = CString(tag.Mid(1)) + ">";
            rb = rb->rbnext;
            if (!ParseGroup(rb, *node, close) || rb == nullptr)
                return false;
            if (node->kind == Node::Kind::Not && node->children.size() != 1)
                return false;
            break;
        }
        case 0:
        case RTDXF0:
        case 8:
        case 2:
            if (rb->resval.rstring == nullptr)
                return false;
            node->kind = rb->restype == 0 || rb->restype == RTDXF0 ? Node::Kind::Type
                         : rb->restype == 8                        ? Node::Kind::Layer
                                                                   : Node::Kind::Block;
            node->text = CString(rb->resval.rstring);
            break;
        case 62:
            node->kind = Node::Kind::Color;
            node->number = rb->resval.rint;
            break;
        default:
            return false;
        }
        group.children.push_back(node);
    }
    return closing.IsEmpty();
}

bool Evaluate(const Node& node, const AcDbEntity& entity) {
    switch (node.kind) {
    case Node::Kind::All:
        for (const auto& child : node.children)
            if (!Evaluate(*child, entity))
                return false;
        return true;
    case Node::Kind::Any:
        for (const auto& child : node.children)
            if (Evaluate(*child, entity))
                return true;
        return false;
    case Node::Kind::Not:
        return !Evaluate(*node.children.front(), entity);
    case Node::Kind::Type:
        return MatchesNameList(EntityDxfName(entity), node.text);
    case Node::Kind::Layer:
        return MatchesNameList(entity.layer(), node.text);
    case Node::Kind::Block: {
        const AcDbBlockReference* ref = AcDbBlockReference::cast(&entity);
        return ref != nullptr && MatchesNameList(RecordName(ref->blockTableRecord()), node.text);
    }
    case Node::Kind::Color:
        return entity.colorIndex() == node.number;
    }
    return false;
}

} // namespace

CString EntityDxfName(const AcDbEntity& entity) {
    if (const AcDbProxyEntity* proxy = AcDbProxyEntity::cast(&entity))
        return CString(proxy->originalDxfName());
    const AcRxClass* cls = entity.isA();
    return cls != nullptr && cls->dxfName() != nullptr ? CString(cls->dxfName()) : CString();
}

bool MatchesNameList(const CString& name, const CString& patterns) {
    const CString upperName = Upper(name);
    const CString upper = Upper(patterns);
    int start = 0;
    while (start <= upper.GetLength()) {
        int comma = upper.Find(L',', start);
        if (comma < 0)
            comma = upper.GetLength();
        CString pattern = upper.Mid(start, comma - start);
        pattern.Trim();
        if (WildMatch(upperName.View(), pattern.View()))
            return true;
        start = comma + 1;
    }
    return false;
}

std::optional<SelectionFilter> SelectionFilter::Parse(const resbuf* chain) {
    auto root = std::make_shared<Node>();
    if (!ParseGroup(chain, *root, CString()))
        return std::nullopt;
    SelectionFilter filter;
    filter.m_root = root;
    return filter;
}

bool SelectionFilter::Accepts(const AcDbEntity& entity) const {
    return m_root == nullptr || Evaluate(*m_root, entity);
}

} // namespace host
