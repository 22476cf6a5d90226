#include "setup/class_templates.h"

#include <array>

namespace tb {
namespace {

constexpr int kExpenseCode = 1;
constexpr int kRevenueCode = 2;
constexpr int kNeitherCode = 3;

// Schedule C (Profit or Loss From Business): lines 1 and 6 are income, 4
// the cost of goods sold, 8 to 27 the expenses. Lines with a letter (16a,
// 16b...) keep the line's number. Depreciation (13) and the plans for
// employees (14, 19) are left out: they are seldom a check of a small
// business, and three places stay free in the class menu's 27.
const std::array<ClassRow, 24> kSoleProprietor{{
    {"Gross receipts", kRevenueCode, 1},
    {"Other income", kRevenueCode, 6},
    {"Cost of goods sold", kExpenseCode, 4},
    {"Advertising", kExpenseCode, 8},
    {"Car and truck", kExpenseCode, 9},
    {"Commissions and fees", kExpenseCode, 10},
    {"Contract labor", kExpenseCode, 11},
    {"Insurance", kExpenseCode, 15},
    {"Mortgage interest", kExpenseCode, 16},
    {"Other interest", kExpenseCode, 16},
    {"Legal and professional", kExpenseCode, 17},
    {"Office expense", kExpenseCode, 18},
    {"Rent of equipment", kExpenseCode, 20},
    {"Rent of property", kExpenseCode, 20},
    {"Repairs, maintenance", kExpenseCode, 21},
    {"Supplies", kExpenseCode, 22},
    {"Taxes and licenses", kExpenseCode, 23},
    {"Travel", kExpenseCode, 24},
    {"Deductible meals", kExpenseCode, 24},
    {"Utilities", kExpenseCode, 25},
    {"Wages", kExpenseCode, 26},
    {"Other expenses", kExpenseCode, 27},
    {"Owner draw", kNeitherCode, 0},
    {"Transfer", kNeitherCode, 0},
}};

const std::array<ClassRow, 22> kHousehold{{
    {"Wages and salary", kRevenueCode, 0},
    {"Interest", kRevenueCode, 0},
    {"Other income", kRevenueCode, 0},
    {"Rent or mortgage", kExpenseCode, 0},
    {"Utilities", kExpenseCode, 0},
    {"Groceries", kExpenseCode, 0},
    {"Household supplies", kExpenseCode, 0},
    {"Car and transport", kExpenseCode, 0},
    {"Insurance", kExpenseCode, 0},
    {"Medical", kExpenseCode, 0},
    {"Clothing", kExpenseCode, 0},
    {"Education", kExpenseCode, 0},
    {"Child care", kExpenseCode, 0},
    {"Entertainment", kExpenseCode, 0},
    {"Gifts and donations", kExpenseCode, 0},
    {"Taxes", kExpenseCode, 0},
    {"Bank charges", kExpenseCode, 0},
    {"Other expenses", kExpenseCode, 0},
    {"Savings", kNeitherCode, 0},
    {"Transfer", kNeitherCode, 0},
    {"Loan received", kNeitherCode, 0},
    {"Loan payment", kNeitherCode, 0},
}};

const std::array<ClassTemplate, 3> kTemplates{{
    {"    A - A sole proprietor's business (the lines of Schedule C)", kSoleProprietor},
    {"    B - A household", kHousehold},
    {"    C - No classes", {}},
}};

}  // namespace

std::span<const ClassTemplate> class_templates() { return kTemplates; }

}  // namespace tb
