#include "ResultRecordFeed.h"

namespace {

constexpr int kBatchRecords = 512;

} // namespace

CResultRecordFeed::CResultRecordFeed(std::istream& in) {
    for (SBatch& batch : m_Batches)
        batch.m_Records.resize(kBatchRecords);
    m_Thread = std::thread([this, &in] { Produce(in); });
}

CResultRecordFeed::~CResultRecordFeed() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

// Fills the ring's batches in turn. The filled ones (the one being handed out among
// them) follow each other in the ring, so while fewer than all are filled the next one
// is free.
void CResultRecordFeed::Produce(std::istream& in) {
    try {
        CResultRecordReader reader(in);
        for (long produced = 0;; ++produced) {
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Changed.wait(lock, [this] { return m_bStop || m_nFilled < kBatches; });
                if (m_bStop)
                    return;
            }
            bool more = FillBatch(reader, m_Batches[produced % kBatches]);
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_nFilled;
            m_bEnd = !more;
            m_Changed.notify_all();
            if (!more)
                return;
        }
    } catch (...) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_pFailure = std::current_exception();
        m_bEnd = true;
        m_Changed.notify_all();
    }
}

// False when the input ended while filling (the batch may still hold records).
bool CResultRecordFeed::FillBatch(CResultRecordReader& reader, SBatch& batch) {
    batch.m_nCount = 0;
    while (batch.m_nCount < kBatchRecords) {
        if (!reader.Next(batch.m_Records[batch.m_nCount]))
            return false;
        ++batch.m_nCount;
    }
    return true;
}

// Leaves the current batch to the reader and waits for the next one; false at the end.
bool CResultRecordFeed::NextBatch() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_nCurrent >= 0) {
        --m_nFilled;
        m_Changed.notify_all();
    }
    m_nCurrent = -1;
    m_Changed.wait(lock, [this] { return m_nFilled > 0 || m_bEnd; });
    if (m_nFilled == 0) {
        if (m_pFailure)
            std::rethrow_exception(m_pFailure);
        return false;
    }
    m_nCurrent = static_cast<int>(m_nTaken++ % kBatches);
    m_nRecord = 0;
    return true;
}

const CResultRecord* CResultRecordFeed::Next() {
    while (m_nCurrent < 0 || m_nRecord == m_Batches[m_nCurrent].m_nCount)
        if (!NextBatch())
            return nullptr;
    return &m_Batches[m_nCurrent].m_Records[m_nRecord++];
}
