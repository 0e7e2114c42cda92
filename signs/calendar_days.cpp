/*
 * Does calendar arithmetic on dates packed into one integer, such as 20240229. Days are added by
 * going to a day number and back, so ends of months and leap years need no handling of their own.
 * Both directions count years from March, which puts the leap day last, in eras of 400 years or
 * 146097 days. They do not check their input.
 */
#include "signs/calendar_days.h"

#include "host/os/clock.h"

namespace {

bool Is_Leap_Year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Days_In_Month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Is_Leap_Year(year) ? 29 : days[month - 1];
}

} // namespace

bool Is_Calendar_Date(int yyyymmdd) {
    const int year = yyyymmdd / 10000;
    const int month = yyyymmdd / 100 % 100;
    const int day = yyyymmdd % 100;
    // The month is tested before Days_In_Month is called, as that uses it to index a table of
    // twelve.
    return yyyymmdd > 0 && year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= Days_In_Month(year, month);
}

long long Day_Number(int yyyymmdd) {
    // Days from the civil calendar (proleptic Gregorian), counted from 1970-01-01.
    long long year = yyyymmdd / 10000;
    const long long month = yyyymmdd / 100 % 100;
    const long long day = yyyymmdd % 100;
    // January and February count as the last months of the year before.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long year_of_era = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April
    // (1), 61 for May (2).
    const long long day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

int Date_After_Days(int yyyymmdd, int days) {
    // The civil date of a day number (proleptic Gregorian), the inverse of Day_Number.
    const long long z = Day_Number(yyyymmdd) + days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long day_of_era = z - era * 146097;
    // The corrections take out the leap days before the division by 365, so the last day of a leap
    // year is not pushed into the next year.
    const long long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const long long shifted_month = (5 * day_of_year + 2) / 153;
    const long long day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    // Shifted months 0 to 9 are March to December, and 10 and 11 are January and February, for
    // which the year goes up by one again.
    const long long month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    const long long year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    return static_cast<int>(year * 10000 + month * 100 + day);
}

int Today_Yyyymmdd() {
    // The clock is read once, so the three parts belong to the same moment even around midnight.
    const CTime now = CTime::GetCurrentTime();
    return now.GetYear() * 10000 + now.GetMonth() * 100 + now.GetDay();
}
