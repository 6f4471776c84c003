/*
 * Builds the two keyboard pictures and picks one for a text. makeLayout surrounds each row of
 * one-wide character keys with the fixed-width keys of that row, and each layout is built once
 * into a function-local static. KeyTally sums the tallies of every character a key types.
 */
#include "stats/KeyboardLayout.h"

namespace tesmi {

namespace {

// A row of one-wide keys from the characters they type: letters alone, other
// keys as the character and its shifted one.
QList<KeyCap> keys(const QStringList &chars)
{
    QList<KeyCap> row;
    for (const QString &typed : chars)
        row << KeyCap{typed.front().isLetter() ? QString(typed.front().toUpper()) : typed, typed, 1};
    return row;
}

KeyboardLayout makeLayout(const QString &name, const QStringList &digits, const QStringList &top,
                          const QStringList &middle, const QStringList &bottom)
{
    KeyboardLayout layout{name, {}};
    layout.rows << keys(digits) + QList<KeyCap>{{QStringLiteral("Backspace"), {}, 2}};
    layout.rows << QList<KeyCap>{{QStringLiteral("Tab"), {}, 1.5}} + keys(top);
    // The top row's last key is widened so every row spans 15: 13 + 2, then 1.5 + 12 + 1.5, then
    // 1.75 + 11 + 2.25, then 2.25 + 10 + 2.75.
    layout.rows.back().back().width = 1.5;
    layout.rows << QList<KeyCap>{{QStringLiteral("Caps Lock"), {}, 1.75}} + keys(middle)
                       + QList<KeyCap>{{QStringLiteral("Enter"), {}, 2.25}};
    layout.rows << QList<KeyCap>{{QStringLiteral("Shift"), {}, 2.25}} + keys(bottom)
                       + QList<KeyCap>{{QStringLiteral("Shift"), {}, 2.75}};
    // A blank 4-wide key shifts the 7-wide space bar, which types " ".
    layout.rows << QList<KeyCap>{{QString(), {}, 4}, {QStringLiteral("Пробел"), QStringLiteral(" "), 7}};
    return layout;
}

QStringList split(const char *keys)
{
    // Keys are separated by single spaces, so no key's characters can include a space.
    return QString::fromUtf8(keys).split(u' ');
}

} // namespace

const KeyboardLayout &RussianLayout()
{
    static const KeyboardLayout layout =
        makeLayout(QStringLiteral("ЙЦУКЕН"), split("ё 1! 2\" 3№ 4; 5% 6: 7? 8* 9( 0) -_ =+"),
                   split("й ц у к е н г ш щ з х ъ \\/"), split("ф ы в а п р о л д ж э"), split("я ч с м и т ь б ю .,"));
    return layout;
}

const KeyboardLayout &EnglishLayout()
{
    static const KeyboardLayout layout = makeLayout(
        QStringLiteral("QWERTY"), split("`~ 1! 2@ 3# 4$ 5% 6^ 7& 8* 9( 0) -_ =+"),
        split("q w e r t y u i o p [{ ]} \\|"), split("a s d f g h j k l ;: '\""), split("z x c v b n m ,< .> /?"));
    return layout;
}

const KeyboardLayout &LayoutForText(const QString &text)
{
    // Characters of other scripts, such as digits and punctuation, count for neither; a tie, or a
    // text with neither script, picks ЙЦУКЕН.
    int latin = 0;
    int cyrillic = 0;
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Latin)
            ++latin;
        else if (c.script() == QChar::Script_Cyrillic)
            ++cyrillic;
    }
    return latin > cyrillic ? EnglishLayout() : RussianLayout();
}

CharTally KeyTally(const KeyCap &key, const QHash<QChar, CharTally> &chars)
{
    CharTally sum;
    // A key such as "1!" sums the tallies of '1' and '!'; a key typing nothing gives an empty
    // tally.
    for (const QChar c : key.chars)
        sum += chars.value(c);
    return sum;
}

} // namespace tesmi
