#pragma once
// CResultRecordFeed: reads and splits the records of a result file in a thread of its
// own while the caller writes the previous ones into the database, so splitting costs
// the import no time of its own. Records travel in batches through a small fixed ring,
// which keeps the memory flat however long the file is.
#include "ResultRecordReader.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

class CResultRecordFeed {
public:
    // Starts reading at the stream's current position; the stream must outlive the feed
    // and is read only by the feed's thread until the feed is destroyed.
    explicit CResultRecordFeed(std::istream& in);
    // Stops the thread, also in the middle of the file.
    ~CResultRecordFeed();
    CResultRecordFeed(const CResultRecordFeed&) = delete;
    CResultRecordFeed& operator=(const CResultRecordFeed&) = delete;

    // The next record, valid until the next call; nullptr at the end of the input.
    // Rethrows what stopped the reading thread (only a failed allocation can).
    const CResultRecord* Next();

private:
    struct SBatch {
        std::vector<CResultRecord> m_Records;
        int m_nCount = 0;
    };
    static constexpr int kBatches = 4;

    void Produce(std::istream& in);
    bool FillBatch(CResultRecordReader& reader, SBatch& batch);
    bool NextBatch();

    SBatch m_Batches[kBatches];
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_nFilled = 0;    // batches read and not yet handed out completely (guarded)
    bool m_bEnd = false;  // the reader reached the end of the input (guarded)
    bool m_bStop = false; // the consumer leaves early (guarded)
    std::exception_ptr m_pFailure;
    int m_nCurrent = -1; // batch being handed out, or -1
    int m_nRecord = 0;
    long m_nTaken = 0; // batches handed out so far
    std::thread m_Thread;
};
