// The function catalogue: one entry per function, grouped by category
// through the identifier ranges that the categories read.
#include "formula/TDMF.h"

namespace {

// Holds the formula functions' help texts as a constant table and answers questions about it by
// category. Each entry carries a numeric identifier, and a category is nothing but a range of
// identifiers, so adding a function means choosing a number inside the right range. entriesOf does
// the selection; the public members return its lines whole or cut down to the name. Nothing is
// modified after start, and each call builds a new list.
struct Entry {
    int id;
    const char16_t *text;
};

// Identifiers without an entry (60515, and the unused ends of each range)
// are simply absent.
const Entry entries[] = {
    {60360, u"Copy(源字符串,起始位置,字符串长度)|返回一字符串的子串."},
    {60361, u"DateTimeToStr()|将日期时间格式转换为字符串."},
    {60362, u"DateToStr()|将日期格式转换为字符串."},
    {60363, u"FloatToStr(浮点数)|将浮点数转换为字符串."},
    {60364, u"IntToStr(整型数)|将整型数转换为字符串."},
    {60365, u"GetSex(身份证号码)|返回<身份证号码>的性别."},
    {60366, u"Length(字符串)|返回<字符串>的长度."},
    {60367, u"LowerCase(字符串)|转换<字符串>为小写."},
    {60368, u"FieldTableFor([子字段,条件符,条件值...])|该函数每三项为一组,生成一个字段表的条件表达式."},
    {60369, u"Pos(子字符串,字符串)|返回指定子字符串的位置."},
    {60370, u"Replicate(字符串,字符串数量)|产生指定数量的字符串."},
    {60371, u"SmallToBig(数值)|转换<数值>为大写的字符串."},
    {60372, u"StrToDate(字符串)|将字符串转换为日期格式 ."},
    {60373, u"StrToDateTime(字符串)|将字符串转换为日期/时间格式 "},
    {60374, u"StrToFloat(字符串)|将给定的字符串转换为浮点数"},
    {60375, u"StrToInt(字符串)| 将字符串转换为整型 "},
    {60376, u"StrToTime(字符串)|将字符串转换为时间格式 "},
    {60377, u"TableFor([字段,条件符,条件值...])|该函数每三项为一组,生成一个条件表达式.."},
    {60378, u"Trim(字符串)|返回去掉<字符串>尾部空格的字符串 "},
    {60379, u"UpperCase(字符串)|转换<字符串> 为大写."},
    {60420, u"DayOf(日期型表达式)|返回<日期型表达式>的日期数(1..31)."},
    {60421, u"DayOfWeek(日期型表达式)|返回星期的数值."},
    {60422, u"DATE()|返回当前日期."},
    {60423, u"GetBirthDay(身份证号码)|返回<身份证号码>的出生日期."},
    {60424, u"Monthof(日期型表达式)|返回<日期型表达式>月值(1..12)."},
    {60425, u"Now(日期型表达式)|返回当前的日期和时间."},
    {60426, u"TIME()|返回当前时间."},
    {60427, u"Yearof(日期型表达式)|返回<日期型表达式>年部分."},
    {60450, u"ArcCos(数字表达式)|返回<数字表达式>的反余弦值（弧度）."},
    {60451, u"ArcSin(数字表达式)|返回<数字表达式>的反正弦值（弧度）."},
    {60452, u"ArcTan(数字表达式)|返回<数字表达式>的反正切值（弧度）."},
    {60453, u"ArcTan2(数字表达式1,数字表达式2)|<数字表达式1>为x轴坐标,<数字表达式2>为Y轴坐标,返回反正切值（弧度）."},
    {60454, u"CNumber(Value)|阿拉伯数字转换为中文数字"},
    {60455, u"Cos(数字表达式)|返回<数字表达式>的余弦值."},
    {60456, u"DegToRad(数字表达式)|返回角度（度为单位）为<数字表达式>的弧度值."},
    {60457, u"Exp(数字表达式)|返回<数字表达式>的自然指数值."},
    {60458, u"Int(数字表达式)|返回 <数字表达式>的整数部分。"},
    {60459, u"Ln(数字表达式)|返回<数字表达式>的自然对数值."},
    {60460, u"Log10(数字表达式)|返回<数字表达式>的常用对数值(以10为底)."},
    {60461, u"Max(表达式清单)|返回<表达式清单>最大的一个表达式."},
    {60462, u"Min(表达式清单)|返回<表达式清单>最小的一个表达式。"},
    {60463, u"Odd(整数值)|测试整数值是否为奇数。"},
    {60464, u"PI()|返回圆周率Pi。"},
    {60465, u"RadToDeg(数字表达式)|返回弧度为<数字表达式>的对应的角度值."},
    {60466, u"Round(数字表达式)|将实数值舍入为整型值."},
    {60467, u"RoundEx(数字表达式，位数)|将实数值四舍五入为整型值."},
    {60468, u"SmallTOBig(Value)|数字转换为人民币大写"},
    {60469, u"Sin(数字表达式)|返回<数字表达式>的正弦值."},
    {60470, u"Sqr(数字表达式)|返回<数字表达式>的平方值."},
    {60471, u"Sqrt(数字表达式)|返回<数字表达式>的平方根."},
    {60472, u"Tan(数字表达式)|返回<数字表达式>的正切值."},
    {60473, u"Trunc(数字表达式)|将实型值截取为整型值."},
    {60474, u"Val(数字表达式)|将字符串转换为整型值."},
    {60510, u"IIf(条件表达式, 表达式1, 表达式2)|如<条件表达式> 为真，返回 <表达式1>; 否则，返回 <表达式2>"},
    {60511, u"CellinTable(A表名,A表字段,关键字段，关键字段值)|返回A表所属的某字段的当前值."},
    {60512, u"CellinTable2(A表名,A表字段,条件)|返回A表所属的某字段的当前值."},
    {60513, u"CellinFieldTable(A表名,A表子字段,主字段，主字段值，子字段，子字段值)|返回A表所属的字段表某一子字段的当前值."},
    {60514, u"CellinFieldTable2(A表名,A表子字段,字段条件，字段表子字段条件)|返回A表所属的字段表某一子字段的当前值."},
    {60516, u"SumForMemoTable(表名,子字段列表)|返回子字段列表的合计值"},
    {60517, u"TotalForMemoTable(表名,子字段,数据表条件,字段表条件)|返回字段表某一子字段的合计值"},
};

// A range takes in firstId and stops before firstId + idCount: 60420 with 30 covers 60420 to
// 60449, so ArcCos at 60450 falls to the next category. A count of 0 matches no entry, which
// leaves a category that is listed but empty.
struct Category {
    const char16_t *name;
    int firstId;
    int idCount;
};

// The four ranges lie end to end (60360, 60420, 60450, 60510, up to 60529),
// so "所有函数" reading all four in order is the one range that spans them.
const Category categories[] = {
    {u"所有函数", 60360, 170}, {u"字符串", 60360, 60}, {u"日期/时间", 60420, 30},
    {u"数学", 60450, 60},      {u"其它", 60510, 20},   {u"统计", 0, 0},
};

// The name must match exactly, and an unknown one leaves the list empty. Results follow the order
// of the entries table, not a sort by identifier, so new entries belong at the place where they
// should be shown.
QStringList entriesOf(const QString &category)
{
    QStringList found;
    for (const Category &known : categories) {
        if (category != QString::fromUtf16(known.name))
            continue;
        for (const Entry &entry : entries)
            if (entry.id >= known.firstId && entry.id < known.firstId + known.idCount)
                found << QString::fromUtf16(entry.text);
    }
    return found;
}

} // namespace

// Array order is display order, so moving a row in categories moves it in the caller's list.
QStringList TDMF::GetFunctionCategories()
{
    QStringList names;
    for (const Category &known : categories)
        names << QString::fromUtf16(known.name);
    return names;
}

QStringList TDMF::GetFunctionEntries(const QString &category) { return entriesOf(category); }

// Names are cut from the same list GetFunctionEntries returns, which keeps both lists parallel:
// position k means the same function in each.
QStringList TDMF::GetFunctionNames(const QString &category)
{
    QStringList names = entriesOf(category);
    // "Copy(...)|..." is cut at index 4 and leaves "Copy". This needs an ASCII "(" straight after
    // the name in every entry, also for functions without arguments, as in "PI()"; a full-width
    // bracket would not be found.
    for (QString &entry : names)
        entry.truncate(entry.indexOf(u'('));
    return names;
}
