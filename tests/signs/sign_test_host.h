#pragma once
// A host with a drawing under the document lock, the signature classes registered, an empty
// signature library and a fixed clock.

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/ed/documents.h"
#include "host/os/clock.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "shell/watch_flags.h"
#include "signs/sign_entities.h"
#include "signs/sign_library.h"
#include "tests/shell/shell_test_host.h"

#include <memory>

class SignTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Use_Scratch_User_Data();
        Sign_Base::rxInit();
        ZK_Sign_Class::rxInit();
        Temp_Sign::rxInit();
        host::os::SetClock(host::os::FixedClock(CTime(2026, 5, 20, 10, 0, 0)));
        g_Sign_Library.Clear();
        g_Show_Signatures = 1;
        g_Plot_Running = 0;
        g_BPlot_Config.Signature_Solid_Fill = 0;
        m_lock = std::make_unique<AcAxDocLock>();
    }
    void TearDown() override {
        m_lock.reset();
        g_Sign_Library.Clear();
        g_Show_Signatures = 1;
        g_Plot_Running = 0;
        host::os::SetClock(nullptr);
        ShellTest::TearDown();
    }

    static AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

    // A library entry of the person with the code.
    static void Add_Library_Sign(int person, int code) {
        auto* sign = new ZK_Sign;
        sign->person_number = person;
        sign->name = CString("张三");
        sign->code = code;
        g_Sign_Library.entries.Add(sign);
    }

    // A signature with one outer loop of 5 vertices and one hole of 4.
    static std::unique_ptr<ZK_Sign_Class> Make_Signature(int person) {
        AcArray<int> sizes;
        sizes.append(5);
        sizes.append(-4);
        AcGePoint3dArray points;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 20.0}, {0.0, 20.0}, {0.0, 0.0}})
            points.append(AcGePoint3d(x, y, 0));
        for (const auto& [x, y] : {std::pair{10.0, 5.0}, {20.0, 5.0}, {15.0, 15.0}, {10.0, 5.0}})
            points.append(AcGePoint3d(x, y, 0));
        return std::make_unique<ZK_Sign_Class>(person, CString("张 三"), sizes, points);
    }

    std::unique_ptr<AcAxDocLock> m_lock;
};
