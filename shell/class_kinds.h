#pragma once
// Class tests of objects answered once per class: a drawing holds a handful of entity classes and
// hundreds of thousands of entities, and every class test walks the class's ancestry again.

#include "host/db/rx.h"

#include <utility>
#include <vector>

// What `classify` says of an object's class (the class may be null), kept for each class met.
template <typename Kind> class Class_Kinds {
public:
    using Classify = Kind (*)(const AcRxClass*);

    explicit Class_Kinds(Classify classify) : m_classify(classify) {}

    Kind Of(const AcRxObject& object) {
        const AcRxClass* type = object.isA();
        for (const auto& [known, kind] : m_known) {
            if (known == type)
                return kind;
        }
        m_known.emplace_back(type, m_classify(type));
        return m_known.back().second;
    }

private:
    Classify m_classify;
    std::vector<std::pair<const AcRxClass*, Kind>> m_known;
};
