#pragma once
// A batch user interface for the range discovery's tests: the popup answers from a queue and
// records what it was shown; the progress window counts its steps.

#include "ranges/range_ui_link.h"

#include <deque>
#include <string>
#include <vector>

class Fake_Range_Ui : public Range_Ui_Link {
public:
    Fake_Range_Ui() { Set_Range_Ui(this); }
    ~Fake_Range_Ui() override { Set_Range_Ui(nullptr); }

    int Choose_Option(const CString& title, const CStringArray& items, [[maybe_unused]] int width,
                      int current) override {
        Title = title.ToUtf8();
        Items.clear();
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            Items.push_back(items[i].ToUtf8());
        Current = current;
        if (Choices.empty())
            return -1;
        const int choice = Choices.front();
        Choices.pop_front();
        return choice;
    }
    void Open_Progress_Window_Max(const CString& title, int, int) override {
        Progress_Title = title.ToUtf8();
    }
    void Step_Progress_Window() override { ++Steps; }
    void Close_Progress_Window() override {}

    std::deque<int> Choices;
    std::string Title;
    std::vector<std::string> Items;
    int Current = -2;
    std::string Progress_Title;
    int Steps = 0;
};
