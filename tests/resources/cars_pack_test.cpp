// Every picture the program looks up by name must be there, at its size, and
// see-through where it is drawn over other widgets.
#include <QImage>
#include <QResource>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// One picture to check: its resource path, the size it must have, and whether all four corners
// must be fully transparent.
struct Picture {
    QString path;
    QSize size;
    bool transparentCorners;
};

// Google Test prints a parameter through this in failure messages, so a failing case shows only
// its path rather than the struct's bytes.
void PrintTo(const Picture &picture, std::ostream *out)
{
    *out << picture.path.toStdString();
}

// clang-format off
const QStringList kCars = {
    "ЗАЗ_965", "Беларус_922", "Caterpillar_247B", "Volkswagen_Beetle", "Duesenberg_Speedster", "ВАЗ_2104",
    "Fiat_Strada", "Peugeot_Boxer", "Hummer_H3", "Daewoo_Matiz", "Ford_Focus_MK2", "Renault_Megane",
    "Toyota_Land_Cruiser", "Smart_Fortwo", "Volkswagen_Passat_B3", "Mitsubishi_Lancer_X", "BMW_X6",
    "Subaru_Tourer", "Citroen_Hypnos", "Audi_TT", "Lamborghini_MURCIELAGO", "Dodge_Viper", "Болид_F1",
    "Bugatti_Veyron", "Ferrari_FX_Concept", "Бэтмобиль", "Аэроглиссер", "SS1", "НЛО", "911_GT3_RS", "BMW_M6",
    "Bugatti_Galibier", "Chevrolet_EN_V", "Chevrolet_Orlando", "Danny_Chhang_Concept", "DeLorean_Time_Machine",
    "Ducati_848_2010", "Ferrari_250_Testa_Rossa", "Ferrari_Zobin", "Hennessey_Venom_GT1", "Honda_CBR_1000RR",
    "LM_Rally_Fighter", "Mercedes_Benz_SL_600", "Motorcity_Europe_MC1", "NBar", "Nissan_Round_Box",
    "Pagani_Zonda_R", "Parasailing", "Porsche_Cayenne_S", "Red_Eagle", "SSX", "Submarine", "Tumbler",
    "Volkswagen_Corrado", "ИХТИС", "Бэтпод", "Дракон", "ДУ49", "ЗИС155", "Инсекатор", "Каравелла", "Трамвай",
    "УАЗ_3151", "Retro", "Обгоняша", "Слоник",
};
// clang-format on
const QStringList kColourSuffixes = {"_White", "_Black", "_Red", "_Blue", "_Green", "_Yellow"};

QString packPath(const QString &name)
{
    // The ":/cars/" prefix matches the root under which the suite registers the pack file.
    return QStringLiteral(":/cars/%1.png").arg(name);
}

QString builtinPath(const QString &name)
{
    // Pictures under ":/builtin/", which lie outside the pack the suite registers.
    return QStringLiteral(":/builtin/%1.png").arg(name);
}

std::vector<Picture> allPictures()
{
    // Every vehicle picture, colour variants and holiday ones alike, is 100 by 50.
    const QSize vehicle(100, 50);
    std::vector<Picture> pictures;
    // Six colour variants for each name in kCars, so the list grows by six for each car added.
    for (const QString &car : kCars)
        for (const QString &suffix : kColourSuffixes)
            pictures.push_back({packPath(car + suffix), vehicle, true});
    for (const char *holiday : {"NY", "TN", "8N", "Scottish"})
        pictures.push_back({packPath(holiday), vehicle, true});
    pictures.push_back({packPath("Take1"), {180, 56}, true});
    pictures.push_back({packPath("Take2"), {180, 56}, true});
    // The track is drawn edge to edge, so its corners are not checked for transparency.
    pictures.push_back({packPath("track"), {600, 24}, false});
    pictures.push_back({packPath("finish"), {40, 50}, true});
    pictures.push_back({packPath("logo"), {200, 200}, true});
    // Four lamp pictures, from semafor0 to semafor3.
    for (int lamp = 0; lamp <= 3; ++lamp)
        pictures.push_back({builtinPath(QStringLiteral("semafor%1").arg(lamp)), {24, 64}, true});
    pictures.push_back({builtinPath("level_fon"), {48, 48}, true});
    // Eleven steps, from l1 to l11, at 48 by 48.
    for (int step = 1; step <= 11; ++step)
        pictures.push_back({builtinPath(QStringLiteral("l%1").arg(step)), {48, 48}, true});
    // Six medals of 10 by 10.
    for (const char *medal : {"i300", "i1000", "i2000", "i5000", "i10000", "i20000"})
        pictures.push_back({builtinPath(medal), {10, 10}, true});
    // Drawn on white: the chat makes its bottom-left colour transparent.
    pictures.push_back({builtinPath("moder"), {13, 13}, false});
    pictures.push_back({builtinPath("icon"), {64, 64}, true});
    return pictures;
}

class PictureTest : public testing::TestWithParam<Picture> {
protected:
    // Mounts the pack file under "/cars" once for the whole suite; if registration fails, the
    // suite's assertion reports it.
    static void SetUpTestSuite() { ASSERT_TRUE(QResource::registerResource(QStringLiteral(CARS_PACK_PATH), "/cars")); }
    // Unregistering needs the same file and root that were registered.
    static void TearDownTestSuite() { QResource::unregisterResource(QStringLiteral(CARS_PACK_PATH), "/cars"); }
};

TEST_P(PictureTest, LoadsAtItsSize)
{
    const Picture &expected = GetParam();
    // An image that is missing or cannot be decoded loads as null, and the assertion stops before
    // the size and corner checks.
    const QImage image(expected.path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), expected.size);
    if (expected.transparentCorners) {
        // The last pixel index is size minus one, so a 100 by 50 picture is checked at (0,0),
        // (99,0), (0,49) and (99,49).
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << "corner " << corner.x() << "," << corner.y();
    }
}

// allPictures() runs once while tests are registered, so each Picture becomes its own test case.
INSTANTIATE_TEST_SUITE_P(EveryPicture, PictureTest, testing::ValuesIn(allPictures()));

} // namespace
