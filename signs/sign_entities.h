#pragma once
// The signature entities: the common base, a placed signature and the signature being dragged.
// Their drawing and data come with the signature subsystem; for now the classes exist so that the
// plug-in registers and removes them with its load and unload.

#include "host/db/entity.h"

class Sign_Base : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(Sign_Base);
    AcRxObject* clone() const override { return new Sign_Base(*this); }
};

class ZK_Sign_Class : public Sign_Base {
public:
    ACRX_DECLARE_MEMBERS(ZK_Sign_Class);
    AcRxObject* clone() const override { return new ZK_Sign_Class(*this); }
};

class Temp_Sign : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(Temp_Sign);
    AcRxObject* clone() const override { return new Temp_Sign(*this); }
};
