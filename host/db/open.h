#pragma once

#include "host/db/entity.h"
#include "host/db/object.h"

// Opens an object by id. Rules: any number of readers or one writer (eWasOpenForRead /
// eWasOpenForWrite otherwise); an erased object opens only with openErased (eWasErased); an entity
// on a locked layer does not open for write (eOnLockedLayer); an object of another class than asked
// for gives eNotThatKindOfClass. On failure the pointer is null.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);

template <class T>
Acad::ErrorStatus acdbOpenObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead,
                                 bool openErased = false) {
    object = nullptr;
    AcDbObject* opened = nullptr;
    const AcDbObject* probe = nullptr;
    // Check the class before opening, so a wrong class leaves the open state untouched.
    if (id.isValid()) {
        probe = id.slot()->object;
        if (T::cast(probe) == nullptr)
            return Acad::eNotThatKindOfClass;
    }
    const Acad::ErrorStatus es = acdbOpenAcDbObject(opened, id, mode, openErased);
    if (es == Acad::eOk)
        object = static_cast<T*>(opened);
    return es;
}

// Opens an object for its lifetime and closes it at the end (or hands it to a new owner).
template <class T> class AcDbObjectPointer {
public:
    AcDbObjectPointer() = default;
    AcDbObjectPointer(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false) {
        mStatus = acdbOpenObject(mObject, id, mode, openErased);
    }
    AcDbObjectPointer(const AcDbObjectPointer&) = delete;
    AcDbObjectPointer& operator=(const AcDbObjectPointer&) = delete;
    ~AcDbObjectPointer() { closeObject(); }

    Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false) {
        closeObject();
        mStatus = acdbOpenObject(mObject, id, mode, openErased);
        return mStatus;
    }
    Acad::ErrorStatus openStatus() const { return mStatus; }
    Acad::ErrorStatus close() { return closeObject(); }
    // Gives up the open object without closing it; the caller closes it.
    T* release() {
        T* object = mObject;
        mObject = nullptr;
        return object;
    }
    // Takes an object not in a database (a new one to append); it is deleted unless appended.
    Acad::ErrorStatus create() {
        closeObject();
        mObject = new T();
        mStatus = Acad::eOk;
        return mStatus;
    }

    T* object() const { return mObject; }
    T* operator->() const { return mObject; }
    operator T*() const { return mObject; }

private:
    Acad::ErrorStatus closeObject() {
        if (mObject == nullptr)
            return Acad::eOk;
        T* object = mObject;
        mObject = nullptr;
        if (object->objectId().isNull()) {
            delete object;
            return Acad::eOk;
        }
        return object->close();
    }

    T* mObject = nullptr;
    Acad::ErrorStatus mStatus = Acad::eNullObjectId;
};

using AcDbEntityPointer = AcDbObjectPointer<AcDbEntity>;
