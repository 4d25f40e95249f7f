#pragma once
// The command line of vltservice.
#include <string>
#include <vector>

struct CVltServiceOptions {
    bool bHelp = false;
    bool bPlain = false;    // order and result file are plain text (no packing)
    std::string order;      // the order file as the customer sent it
    std::string result;     // where the result file goes
    std::string keyList;    // the service's plain key list (vltkeys make --service)
    std::string statusFile; // "Stati.txt" whose codes the verdicts use
    long nKeyNumber = 0;    // the "A" key for the result; 0: the first one of the list
    std::string orderId;    // "AUFTRAGID:" value; empty: made from the project ID
};

// Parses argv (UTF-8, file names taken as they stand). Returns false with a German message.
bool ParseVltServiceOptions(const std::vector<std::string>& args, CVltServiceOptions& options,
                            std::string& error);

// The text of --help (UTF-8).
const char* VltServiceUsage();
