/*
 * Tests three parts of the COM layer: lifetime and identity of an object that contains another,
 * length-prefixed blocks in a stream, and registry values that must survive being read anew from
 * disk.
 */
#include "platform/com/com_ptr.h"
#include "platform/com/server.h"
#include "platform/com/stream.h"
#include "platform/system/system_registry.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class Part final : public ComObject<IPersist> {
public:
    explicit Part(IUnknown* owner)
        : ComObject(owner)
    {
    }
    HRESULT GetClassID(GUID*) override { return S_OK; }
};

class Whole final : public ComObject<IClassFactory> {
public:
    explicit Whole(bool& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~Whole() override { m_destroyed = true; }
    HRESULT CreateInstance(IUnknown*, const GUID&, void**) override { return S_OK; }
    HRESULT LockServer(bool) override { return S_OK; }

private:
    // Only the outer object knows of the part, and it hands out the part's own IPersist pointer.
    void* findInterface(const GUID& iid) override
    {
        return iid == IPersist::Iid ? static_cast<IPersist*>(&m_part) : ComObject::findInterface(iid);
    }

    bool& m_destroyed;
    // The part is given the outer object as its owner, so references to either are counted in one
    // place.
    Part m_part{unknown()};
};

TEST(Com, AnAggregateIsOneObjectWithOneCount)
{
    bool destroyed = false;
    auto whole = makeCom<Whole>(destroyed);
    auto part = queryInterface<IPersist>(whole.get());
    // COM requires one IUnknown per object, whichever interface is asked.
    EXPECT_EQ(queryInterface<IUnknown>(part.get()).get(), whole->unknown());
    EXPECT_FALSE(queryInterface<IStream>(part.get()));

    // The part's pointer alone now has to keep the whole alive.
    whole.reset();
    EXPECT_TRUE(queryInterface<IClassFactory>(part.get()));
    EXPECT_FALSE(destroyed);
    part.reset();
    EXPECT_TRUE(destroyed);
}

TEST(Com, BlocksAreWholeOrFail)
{
    MemoryStream stream;
    Bytes read;
    ASSERT_EQ(writeBlock(stream, Bytes{7, 8}), S_OK);
    // The length comes first as four bytes, highest first.
    EXPECT_EQ(stream.bytes(), (Bytes{0, 0, 0, 2, 7, 8}));
    EXPECT_EQ(readBlock(stream, read), S_OK);
    EXPECT_EQ(read, (Bytes{7, 8}));

    // Claims 4294967295 bytes but holds one. The capacity check shows that the claimed length was
    // not allocated up front.
    MemoryStream boastful({0xFF, 0xFF, 0xFF, 0xFF, 1});
    EXPECT_TRUE(FAILED(readBlock(boastful, read)));
    EXPECT_LT(read.capacity(), 10'000'000U);

    // Room for five bytes, while the block needs 4 + 2 = 6.
    MemoryStream nearlyFull({}, 5);
    EXPECT_TRUE(FAILED(writeBlock(nearlyFull, Bytes{7, 8})));
}

TEST(Registry, SurvivesARestart)
{
    const QString key = serverKey(IStream::Iid);
    // The comma must come back as part of one string and not split the value into a list.
    ASSERT_TRUE(Registry(RegistryRoot::Classes).setValue(key, {}, "/opt/a, b/x.so"));
    ASSERT_TRUE(Registry(RegistryRoot::LocalMachine).setValue(key, "Type", 10818));

    // Qt remembers the files it has read, so the restart is a copy in another configuration folder.
    const QDir moved(QDir::home().filePath(".local/moved"));
    ASSERT_TRUE(moved.mkpath("Halvex"));
    ASSERT_TRUE(QFile::copy(QDir::home().filePath(".config/Halvex/registry.ini"),
                            moved.filePath("Halvex/registry.ini")));
    // Set just while the two registries are constructed, which is when they have to pick up the
    // copy.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(moved.path()));
    Registry classes(RegistryRoot::Classes);
    Registry machine(RegistryRoot::LocalMachine);
    qunsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(classes.value(key), "/opt/a, b/x.so");
    EXPECT_EQ(classes.subkeys("CLSID"), QStringList{StringFromCLSID(IStream::Iid)});
    // Deleting the class also removes the server key below it. The same key under the other root
    // keeps its value.
    EXPECT_TRUE(classes.deleteKey(classKey(IStream::Iid)));
    EXPECT_FALSE(classes.value(key).isValid());
    EXPECT_FALSE(classes.deleteKey(classKey(IStream::Iid)));
    EXPECT_EQ(machine.value(key, "Type").toInt(), 10818);
}

} // namespace
