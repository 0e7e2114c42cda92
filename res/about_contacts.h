#pragma once
// The maker's contact points the about box shows: a website and an e-mail address (links), and the
// contact numbers (a chat-service account, a telephone number and four chat groups). The product's
// own values replace these neutral examples.

inline constexpr const wchar_t* About_Website = L"https://www.example.com";
inline constexpr const wchar_t* About_Email = L"support@example.com";
inline constexpr const wchar_t* About_Wechat = L"example-account";
inline constexpr const wchar_t* About_Phone = L"000-0000-0000";
inline constexpr const wchar_t* About_Groups[4] = {L"100000001", L"100000002", L"100000003", L"100000004"};
