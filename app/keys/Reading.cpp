// zentaku-keys --read: each input's kanji read into kana before it is
// typed. The input is gathered and read a piece at a time; the kana read in
// place of the kanji are typed exactly as kana given in the input, and the
// words read are named on standard error when the input ends, one line per
// input that held kanji: "東京=トウキョウ 駅=エキ".
#include "Typer.h"

#include "Utf8.h"

namespace {

// A piece is read once it is this long and a blank, a punctuation mark or
// a Latin character comes (no word runs across those); past the hard limit
// it is read wherever it stands.
constexpr size_t READ_PIECE = 1 << 12;
constexpr size_t READ_PIECE_LIMIT = 1 << 20;
// Words named one by one; beyond, only their number.
constexpr size_t READ_WORD_LIMIT = 1000;

}  // namespace

void InputTyper::Gather(const char *bytes, size_t n, bool boundary)
{
    gathered_.append(bytes, n);
    if ((boundary && gathered_.size() >= READ_PIECE) || gathered_.size() >= READ_PIECE_LIMIT)
        ReadGathered();
}

void InputTyper::ReadGathered()
{
    if (gathered_.empty())
        return;
    std::vector<ReadWord> words;
    const std::string kana = ReadKanji(gathered_, &words);
    gathered_.clear();
    for (ReadWord &w : words) {
        if (++readWordCount_ <= READ_WORD_LIMIT)
            readWords_.push_back(std::move(w));
    }
    readText_.Add(kana.data(), kana.size());
    std::vector<int32_t> codes;
    DecodeUtf8(kana, codes);
    reading_ = false;
    for (int32_t code : codes)
        Type(code);
    reading_ = true;
}

void InputTyper::EndReading()
{
    ReadGathered();
    if (readWords_.empty())
        return;
    std::string line;
    for (const ReadWord &w : readWords_)
        line += (line.empty() ? "" : " ") + w.written + "=" + w.reading;
    if (readWordCount_ > readWords_.size())
        line += " and " + std::to_string(readWordCount_ - readWords_.size()) + " more words";
    Message(line);
}
