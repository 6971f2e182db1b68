/*
 * Tests how port names become device paths: built-in defaults, entries stored in a directory that
 * override them, and a search for USB serial ports by vendor and product id. Each test works under
 * its own temporary root, which also holds an imitation of the sysfs tree, so no real device or
 * user configuration is needed.
 */
#include <loggerlink/portmap.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using loggerlink::PortMap;

namespace {

class PortMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/portmap-test-XXXXXX";
        root_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

// Ends the text with a newline, as sysfs attributes do, so the id parser has to cope with one.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text << "\n";
}

}  // namespace

// COM1 to COM32 map to ttyS(n-1) and higher numbers to ttyUSB(n-33), so 32 gives ttyS31 and 33
// gives ttyUSB0. Zero and negative numbers give an empty path.
TEST_F(PortMapTest, DefaultsWithoutEntries) {
    const PortMap m((root_ / "ports").string());
    EXPECT_EQ(m.comPath(1), "/dev/ttyS0");
    EXPECT_EQ(m.comPath(32), "/dev/ttyS31");
    EXPECT_EQ(m.comPath(33), "/dev/ttyUSB0");
    EXPECT_EQ(m.comPath(40), "/dev/ttyUSB7");
    EXPECT_EQ(m.comPath(0), "");
    EXPECT_EQ(m.comPath(-3), "");
}

TEST_F(PortMapTest, EntriesAreAddedReplacedAndRemoved) {
    const PortMap m((root_ / "a" / "ports").string());
    ASSERT_TRUE(m.add("COM3", "/dev/pts/7"));  // creates the directory
    EXPECT_EQ(m.comPath(3), "/dev/pts/7");
    ASSERT_TRUE(m.add("COM3", "/dev/pts/9"));
    EXPECT_EQ(m.comPath(3), "/dev/pts/9");
    ASSERT_TRUE(m.add("USB", "/dev/pts/11"));
    EXPECT_EQ(m.usbPath(), "/dev/pts/11");
    EXPECT_TRUE(m.remove("COM3"));
    // With the entry gone the default returns: COM3 is ttyS2.
    EXPECT_EQ(m.comPath(3), "/dev/ttyS2");
    EXPECT_TRUE(m.remove("COM3"));  // nothing left either way
    // Only the port names: nothing that could point outside the directory.
    for (const char* bad : {"", "COM", "COM0", "COM01", "COMx", "../COM1", "USB/..", "com1"})
        EXPECT_FALSE(m.add(bad, "/dev/null")) << bad;
    EXPECT_FALSE(m.add("COM1", ""));
}

TEST_F(PortMapTest, DirectoryFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards old
    // only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    EXPECT_EQ(PortMap::fromEnvironment().dir(), (root_ / "olvane" / "ports").string());
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);  // invalid: ignored
    EXPECT_EQ(PortMap::fromEnvironment().dir(), std::string(std::getenv("HOME")) + "/.config/olvane/ports");
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

// The two sysfs shapes of a USB serial port: ACM (ids one level above the interface)
// and usb-serial drivers (two levels above the port).
TEST_F(PortMapTest, UsbTtyIsFoundByVendorAndProduct) {
    const fs::path dev = root_ / "devices";
    const fs::path tty = root_ / "class" / "tty";
    writeFile(dev / "usb1" / "1-1" / "idVendor", "1209");
    writeFile(dev / "usb1" / "1-1" / "idProduct", "0003");
    fs::create_directories(dev / "usb1" / "1-1" / "1-1:1.0");
    writeFile(dev / "usb1" / "1-2" / "idVendor", "0403");
    writeFile(dev / "usb1" / "1-2" / "idProduct", "6001");
    fs::create_directories(dev / "usb1" / "1-2" / "1-2:1.0" / "ttyUSB0");
    fs::create_directories(tty / "ttyACM0");
    fs::create_directories(tty / "ttyUSB0");
    fs::create_directories(tty / "ttyS0");  // no device link at all
    // This link ends at the interface directory, whose parent holds the ids; the next one ends at
    // ttyUSB0 inside the interface, so the search must climb two levels.
    fs::create_directory_symlink(dev / "usb1" / "1-1" / "1-1:1.0", tty / "ttyACM0" / "device");
    fs::create_directory_symlink(dev / "usb1" / "1-2" / "1-2:1.0" / "ttyUSB0", tty / "ttyUSB0" / "device");

    EXPECT_EQ(loggerlink::findUsbTty(tty.string(), 0x1209, 0x0003), "/dev/ttyACM0");
    EXPECT_EQ(loggerlink::findUsbTty(tty.string(), 0x0403, 0x6001), "/dev/ttyUSB0");
    // The vendor matches but the product does not, so both ids must agree.
    EXPECT_EQ(loggerlink::findUsbTty(tty.string(), 0x1209, 0x0004), std::nullopt);
    EXPECT_EQ(loggerlink::findUsbTty((root_ / "missing").string(), 0x1209, 0x0003), std::nullopt);
}
