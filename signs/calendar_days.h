#pragma once
// Dates as yyyymmdd integers, counted in calendar days.

// True when the value is a calendar date: a year from 1 to 9999, a month from 1 to 12 and a day
// within that month.
bool Is_Calendar_Date(int yyyymmdd);
// Days since 1970-01-01 of a calendar date (the caller checks it first).
long long Day_Number(int yyyymmdd);
// The calendar date that many days after the given one (before it for a negative count).
int Date_After_Days(int yyyymmdd, int days);
// Today's local date from the host's clock, as yyyymmdd.
int Today_Yyyymmdd();
