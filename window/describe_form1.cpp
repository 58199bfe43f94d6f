// Writes Form1's stored window description from the game's layout table:
//   describe_form1 OUTPUT
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/form/stored_description.h"
#include "window/form1_description.h"
#include "window/form1_layout.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: describe_form1 OUTPUT\n";
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    // Only building the description is guarded here; when it throws, no file is touched.
    try {
        bytes = platform::writeDescription({game::kForm1DescriptionId, game::kForm1InterfaceId},
                                           game::form1Layout());
    } catch (const std::exception& e) {
        std::cerr << "describe_form1: " << e.what() << '\n';
        return 1;
    }
    const std::string output = argv[1];
    // Writing goes to OUTPUT.tmp and is renamed afterwards, so a failed write never opens OUTPUT
    // itself.
    const std::string tmp = output + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // The block closes the stream before the rename, and the check sees flush errors.
        out.close();
        if (!out) {
            std::cerr << "describe_form1: cannot write " << tmp << '\n';
            return 1;
        }
    }
    // A failed rename exits with 1 and no message.
    return std::rename(tmp.c_str(), output.c_str()) == 0 ? 0 : 1;
}
