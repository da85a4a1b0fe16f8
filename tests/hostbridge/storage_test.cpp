#include "hostbridge/storage/editor_preferences.h"
#include "hostbridge/storage/layout_stream.h"

#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <gtest/gtest.h>

namespace {

QByteArray written(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    write(stream);
    return bytes;
}

QByteArray bytesOf(const Layout& layout)
{
    return written([&](QDataStream& stream) { writeLayout(stream, layout); });
}

Layout layoutOf(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    return readLayout(stream);
}

HRESULT load(IPrefsQuery& preferences, const QByteArray& bytes)
{
    QDataStream stream(bytes);
    return preferences.PQ_load(stream);
}

/// Values that would have a trusting reader allocate gigabytes or recurse without end.
std::vector<QByteArray> hostileValues()
{
    return {QByteArray::fromHex("00000002 7fffffff"),
            QByteArray::fromHex("00000004 7fffffff"),
            QByteArray::fromHex("00000015 7fffffff"),
            QByteArray::fromHex("00000003 7ffffffe 0041"),
            QByteArray::fromHex("00000002 00000001").repeated(100000),
            QByteArray::fromHex("12345678")};
}

TEST(LayoutStream, HasTheStoredEncoding)
{
    const QByteArray invalid = "00000000 ffffffff ";
    EXPECT_EQ(
        bytesOf({{"2;x", QRect(1, 2, 3, 4), {}, 2}}).toHex(),
        QByteArray::fromHex("00000003 00000006 0032003b0078 00000008 00000001 00000002 00000003 00000005 "
                            + invalid + "00000011 00000002 " + invalid.repeated(4))
            .toHex());
}

TEST(LayoutStream, KeepsPlainPrivateDataAndDropsWhatCouldNotBeReadAgain)
{
    const QVariant nested =
        QVariantMap{{"tab", 3}, {"rest", QVariantList{1.5, QByteArray("a"), QStringList{"b"}}}};
    const QRect place(5, 6, 70, 80);

    EXPECT_EQ(layoutOf(bytesOf({{"1;a", place, QFont()}, {"2;a", place, nested}})),
              (Layout{{"1;a", place, {}}, {"2;a", place, nested}}));
}

TEST(LayoutStream, DamageEndsItAfterTheWholeEntries)
{
    const Layout first{{"1;a", QRect(5, 6, 70, 80), {}}};
    const QByteArray whole = bytesOf({first[0], first[0]});
    const qsizetype entrySize = (whole.size() - bytesOf({}).size()) / 2;

    for (qsizetype size = entrySize; size < 2 * entrySize; ++size)
        EXPECT_EQ(layoutOf(whole.first(size)), first) << size;
    for (const QByteArray& value : hostileValues())
        EXPECT_EQ(layoutOf(whole.first(entrySize) + value), first);
}

TEST(Preferences, LoadReplacesTheValuesAndKeepsTheDefaults)
{
    EditorIPrefsQuery source(nullptr);
    const QUuid port = QUuid::createUuid();
    source.PQ_setValue(PrefKey::BulkInterval, 20);
    source.PQ_setValue(PrefKey::OutputId, port.toString());
    source.PQ_setValue(PrefKey::InputName, QVariant());
    const QByteArray bytes = written([&](QDataStream& stream) { source.PQ_save(stream); });
    EXPECT_EQ(bytes.first(8).toHex(), "0000000300000009");
    EditorIPrefsQuery preferences(nullptr);
    preferences.PQ_setValue(PrefKey::DeviceNumber, 5);

    ASSERT_EQ(load(preferences, bytes), S_OK);

    EXPECT_EQ(preferences.PQ_value(PrefKey::BulkInterval), 20);
    EXPECT_EQ(preferences.PQ_portGuid(true), port);
    EXPECT_EQ(preferences.PQ_value(PrefKey::DeviceNumber), 0);
    EXPECT_EQ(preferences.PQ_value(PrefKey::InputId), QUuid().toString());
    EXPECT_EQ(preferences.PQ_value(10), 1);
    EXPECT_FALSE(preferences.PQ_value(7).isValid());
}

TEST(Preferences, DamagedMapChangesNothing)
{
    EditorIPrefsQuery preferences(nullptr);
    preferences.PQ_setValue(PrefKey::DeviceNumber, 5);
    const QByteArray twoEntries = QByteArray::fromHex("00000002 00000000 00000010 00000009 00000001");
    std::vector<QByteArray> maps{{}, twoEntries, QByteArray::fromHex("ffffffff")};
    for (const QByteArray& value : hostileValues())
        maps.push_back(twoEntries + value);

    for (const QByteArray& map : maps) {
        EXPECT_EQ(load(preferences, map), E_FAIL);
        EXPECT_EQ(preferences.PQ_value(PrefKey::DeviceNumber), 5);
    }
}

} // namespace
