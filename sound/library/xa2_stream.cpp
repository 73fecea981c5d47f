/*
 * Runs one streamed voice on a thread of its own. The public setters fill an SCommand and block in
 * Send until that thread has answered; CommandLoop takes commands while nothing plays, and
 * StreamLoop takes them while a stream is playing or paused. RunStart creates the voice and queues
 * the first buffers, then each finished buffer reported by the voice callback makes StreamLoop
 * queue another. m_commandLock guards the command, and m_positionLock the position, level and loop
 * values that other threads read.
 */
#include "sound/library/xa2_stream.h"

#include <atomic>

namespace vhsl {

namespace pa = platform::audio;
using pa::Failed;

namespace {

// A record's state goes round in one direction: 0 when free, 1 once a reader has submitted it, 2
// when the voice starts it, 3 when the voice is done, and back to 0 when StreamLoop has taken note
// of it.
constexpr std::uint8_t kRecordFree = 0;
constexpr std::uint8_t kRecordPlaying = 2;
constexpr std::uint8_t kRecordFinished = 3;

// Atomic access is needed because the voice callback and the stream thread both touch the state
// without a common lock.
std::uint8_t LoadState(const SStrBufferRecord& record) {
    return std::atomic_ref<const std::uint8_t>(record.inUse).load();
}
void StoreState(SStrBufferRecord& record, std::uint8_t state) { std::atomic_ref<std::uint8_t>(record.inUse).store(state); }

}  // namespace

// --- the voice callback ------------------------------------------------------------------------

void CVhslXA2Stream::StreamingVoiceContext::OnBufferStart(void* context) {
    if (context != nullptr) StoreState(*static_cast<SStrBufferRecord*>(context), kRecordPlaying);
}

void CVhslXA2Stream::StreamingVoiceContext::OnBufferEnd(void* context) {
    lastFinished = 0;
    if (context != nullptr) {
        auto& record = *static_cast<SStrBufferRecord*>(context);
        // A buffer that is dropped before it began to play is still finished, but leaves
        // lastFinished at 0.
        if (LoadState(record) == kRecordPlaying) lastFinished = record.position;
        StoreState(record, kRecordFinished);
    }
    // The count is raised after the state is stored, so the stream thread finds the record
    // finished when it wakes.
    if (m_owner.m_bufferEnds) (void)m_owner.m_bufferEnds->Release(1);
}

// --- the thread and the commands -------------------------------------------------------------

CVhslXA2Stream::~CVhslXA2Stream() {
    // The thread uses m_output, so it has to be gone before the output is destroyed.
    StopThread();
    m_output.DestroyOutput();
}

Result CVhslXA2Stream::StartThread(CVhslDeviceCore* core) {
    if (core == nullptr) return kComPointer;
    StopThread();
    m_core = core;
    m_commandEvent.Reset();
    // Send first waits for the previous command to be done; with none yet, the event has to start
    // out set or the first command would block for good.
    m_done.Set();
    if (!m_thread.Create(&CVhslXA2Stream::ThreadMain, this, kStreamThreadStack, "VhslStreamVoice")) {
        m_core = nullptr;
        return kComFail;
    }
    m_thread.SetPriority(platform::kPriorityHighest);
    if (!m_thread.Start()) {
        // A thread that was created but never ran would leave Send waiting for an answer, so it is
        // dropped.
        m_thread = platform::Thread();
        m_core = nullptr;
        return kComFail;
    }
    return pa::kOk;
}

// The end command also works during playback: StreamLoop ends the stream and leaves the command
// for CommandLoop, which answers it and returns, so the join can complete.
void CVhslXA2Stream::StopThread() {
    if (!m_thread.IsCreated()) return;
    SCommand end;
    end.type = kEnd;
    (void)Send(end);
    (void)m_thread.Join(platform::kInfinite);
    m_thread = platform::Thread();
    m_core = nullptr;
}

// The callback runs on the stream thread with the command lock held. It must not send a command,
// since the thread that would answer is the one waiting.
void CVhslXA2Stream::SetCallback(StateCallback callback, void* user) {
    COrderedGuard guard(m_commandLock);
    m_callback = callback;
    m_user = user;
}

Result CVhslXA2Stream::Send(SCommand& command) {
    if (!m_thread.IsCreated()) return kComNotInitialised;
    (void)m_done.Wait(platform::kInfinite);
    {
        COrderedGuard guard(m_commandLock);
        m_command = command;
        // Cleared under the lock that the stream thread needs before it can answer, so the wait
        // below cannot end on the signal of an earlier command.
        m_done.Reset();
        m_commandEvent.Set();
    }
    (void)m_done.Wait(platform::kInfinite);
    COrderedGuard guard(m_commandLock);
    return m_command.result;
}

Result CVhslXA2Stream::Start(const SStreamStart& start) {
    SCommand c;
    c.type = kStart;
    c.start = start;
    return Send(c);
}

Result CVhslXA2Stream::Stop() {
    SCommand c;
    c.type = kStop;
    return Send(c);
}

Result CVhslXA2Stream::Pause(bool pause) {
    SCommand c;
    c.type = kPause;
    c.index = pause ? 1 : 0;
    return Send(c);
}

Result CVhslXA2Stream::SetVolume(float volume) {
    SCommand c;
    c.type = kVolume;
    c.a = volume;
    return Send(c);
}

Result CVhslXA2Stream::SetGroupVolume(std::uint32_t group, float volume) {
    SCommand c;
    c.type = kGroupVolume;
    c.index = group;
    c.a = volume;
    return Send(c);
}

Result CVhslXA2Stream::SetPitch(float octaves) {
    SCommand c;
    c.type = kPitch;
    c.a = octaves;
    return Send(c);
}

Result CVhslXA2Stream::SetFrequencyRatio(float ratio) {
    SCommand c;
    c.type = kRatio;
    c.a = ratio;
    return Send(c);
}

Result CVhslXA2Stream::SetPan(float pan) {
    SCommand c;
    c.type = kPan;
    c.a = pan;
    return Send(c);
}

Result CVhslXA2Stream::SetPan3(float pan, float depth) {
    SCommand c;
    c.type = kPan3;
    c.a = pan;
    c.b = depth;
    return Send(c);
}

Result CVhslXA2Stream::SetLoopCount(std::int32_t count) {
    SCommand c;
    c.type = kLoopCount;
    c.count = count;
    return Send(c);
}

Result CVhslXA2Stream::SetSendLevel(float level) {
    SCommand c;
    c.type = kSendLevel;
    c.a = level;
    return Send(c);
}

Result CVhslXA2Stream::SetFilter(std::uint32_t index, const SFilterParameters& parameters) {
    SCommand c;
    c.type = kFilter;
    c.index = index;
    // The conversion is done on the caller's thread, so bad parameters are reported without
    // disturbing the stream.
    if (!ConvertFilterToCoefficients(parameters, c.filter)) return kComInvalidArgument;
    return Send(c);
}

Result CVhslXA2Stream::SetRemap(const float (*matrix)[kOutputRows]) {
    SCommand c;
    c.type = kRemap;
    // A null matrix asks for the identity, and RunCommand turns this back into a null pointer for
    // the output.
    c.identity = matrix == nullptr;
    if (matrix != nullptr) {
        for (std::uint32_t r = 0; r < kOutputRows; ++r) {
            for (std::uint32_t k = 0; k < kOutputRows; ++k) c.matrix[r][k] = matrix[r][k];
        }
    }
    return Send(c);
}

std::uint32_t CVhslXA2Stream::ThreadMain(void* self) {
    static_cast<CVhslXA2Stream*>(self)->CommandLoop();
    return 0;
}

void CVhslXA2Stream::CommandLoop() {
    m_commandLock.Enter();
    for (;;) {
        m_commandLock.Leave();
        (void)m_commandEvent.Wait(platform::kInfinite);
        m_commandLock.Enter();
        m_commandEvent.Reset();
        if (m_command.type == kEnd) {
            m_command.result = pa::kOk;
            m_done.Set();
            break;
        }
        m_command.result = m_command.type == kStart ? RunStart() : RunCommand(m_command);
        // Answered before StreamLoop is entered, so the caller of Start gets its result when
        // playback begins and not when it ends.
        m_done.Set();
        // When an ending command stops StreamLoop, the command event is still set, so the next
        // wait here returns at once and the command is run. This is how a Start during playback
        // replaces the old stream.
        if (m_state == kStreamPlaying || m_state == kStreamPaused) StreamLoop();
    }
    m_commandLock.Leave();
}

Result CVhslXA2Stream::RunCommand(const SCommand& c) {
    const bool hasVoice = m_output.Voice() != nullptr;
    switch (c.type) {
        case kStop:
            if (m_state != kStreamPlaying && m_state != kStreamPaused) return pa::kFalse;
            (void)m_output.Voice()->Stop();
            (void)m_output.Voice()->FlushSourceBuffers();
            EndStream(kStreamStopped);
            return pa::kOk;
        // Only a real change counts: pausing a paused stream, or resuming a playing one, gives
        // kFalse and no event.
        case kPause: {
            const bool pause = c.index != 0;
            if (pause && m_state == kStreamPlaying) {
                if (Failed(m_output.Voice()->Stop())) {
                    EndStream(kStreamFailed);
                    return pa::kErrorFail;
                }
                SetState(kStreamPaused);
                return pa::kOk;
            }
            if (!pause && m_state == kStreamPaused) {
                if (Failed(m_output.Voice()->Start())) {
                    EndStream(kStreamFailed);
                    return pa::kErrorFail;
                }
                SetState(kStreamPlaying);
                return pa::kOk;
            }
            return pa::kFalse;
        }
        // With no voice the value is not kept for later; RunStart applies the volume and ratio
        // that come with the start command.
        case kVolume: return hasVoice ? m_output.Voice()->SetVolume(c.a) : pa::kFalse;
        case kGroupVolume: return m_output.SetStreamGroupVolume(c.index, c.a);
        case kPitch: return m_output.SetStreamPitch(c.a);
        case kRatio: return hasVoice ? m_output.Voice()->SetFrequencyRatio(c.a) : pa::kFalse;
        // The depth flag given at the start decides which of the two pan commands a stream
        // accepts; the other returns kFalse.
        case kPan: return (m_flags & kStreamDepthPan) != 0 ? pa::kFalse : m_output.SetStreamPan(c.a);
        case kPan3:
            if ((m_flags & kStreamDepthPan) == 0) return pa::kFalse;
            return m_output.SetStreamPan3(c.a, c.b, (m_flags & kStreamCentre) != 0);
        case kLoopCount:
            if (!m_looping) return pa::kFalse;
            {
                // IsLooping and GetPosition read it under the position lock, on other threads.
                COrderedGuard guard(m_positionLock);
                m_loopsLeft = c.count;
            }
            if (m_callback != nullptr) m_callback(kStreamEventLoop, m_state, m_user);
            return pa::kOk;
        case kSendLevel: return m_output.SetStreamSendLevel(c.a);
        case kFilter: return m_output.SetStreamFilter(c.index, c.filter);
        case kRemap: return m_output.SetStreamRemap(c.identity ? nullptr : c.matrix);
        default: return pa::kFalse;
    }
}

// --- starting and feeding --------------------------------------------------------------------

Result CVhslXA2Stream::RunStart() {
    const SStreamStart& start = m_command.start;
    // GetPosition divides by the length under the position lock, on other threads.
    const std::uint32_t length = start.holder != nullptr ? start.holder->LengthInSamples() : 0;
    {
        COrderedGuard guard(m_positionLock);
        m_position = 0;
        m_samplesPlayed = 0;
        m_level = 0.0f;
        if (start.holder != nullptr) m_length = length;
    }
    m_holder = start.holder;
    if (m_holder == nullptr) return kComUnexpected;
    m_loopStart = m_holder->LoopStart();
    m_startOffset = m_holder->StartPosition();
    m_flags = start.streamFlags;
    const pa::WaveFormat* format = m_holder->Format();
    const std::uint32_t channels = m_holder->ChannelCount();
    if (format == nullptr || channels == 0) return kComUnexpected;

    SStreamVoiceSetup setup;
    setup.format = format;
    setup.channelMask = channels == 1 && (m_flags & kStreamCentre) != 0 && (m_flags & kStreamDepthPan) == 0 ? 4 : 0;
    setup.standardLayout = m_holder->StandardLayout();
    setup.channelGroups = m_holder->ChannelGroups();
    setup.lowFrequency = 1.0f;
    setup.filters = 2;
    setup.voiceFlags = start.voiceFlags;
    setup.maxRatio = 2.0f;
    setup.callback = &m_context;
    setup.kind = start.outputKind;
    setup.levelMeter = (m_flags & kStreamLevelMeter) != 0;
    // The voice is made outside the command lock: making it takes the core's state lock, which
    // goes before this one.
    m_commandLock.Leave();
    const Result created = m_output.CreateStreamVoice(m_core, setup);
    m_commandLock.Enter();
    // The state is left as it was, so CommandLoop does not go on into StreamLoop.
    if (Failed(created)) return created;
    pa::SourceVoice* voice = m_output.Voice();
    (void)voice->SetVolume(start.volume);
    (void)voice->SetFrequencyRatio(start.frequencyRatio);

    {
        COrderedGuard guard(m_positionLock);
        m_looping = m_holder->LoopLength() != 0;
        m_loopsLeft = m_looping ? start.loopCount : 0;
    }
    m_endOfData = false;
    m_writeIndex = m_contextIndex = m_oldest = m_queued = 0;
    for (SStrBufferRecord& record : m_records) record = SStrBufferRecord{};
    // A new semaphore drops any count left by an earlier stream, which StreamLoop would take for a
    // finished buffer.
    m_bufferEnds.reset();
    m_bufferEnds.emplace(0, 5);

    if (m_holder->IsInMemory()) {
        // A memory stream without a loop goes to the voice as one buffer in record 0. Its data is
        // then at an end, so when that buffer finishes StreamLoop has only the draining left. If
        // the reader declines, the stream is fed in pieces like a looping one.
        if (!m_looping && m_holder->SubmitWhole(voice, &m_records[0]) == pa::kOk) {
            m_writeIndex = m_contextIndex = 1;
            m_queued = 1;
            m_endOfData = true;
        } else {
            for (int i = 0; i < 3 && !m_endOfData; ++i) {
                if (FillBuffer() != pa::kOk) break;
            }
        }
    } else {
        while (m_queued < 3 && !m_endOfData) {
            // A result that is neither success nor failure means that the data has not arrived
            // yet, so it is tried again after a short sleep.
            const Result r = FillBuffer();
            if (Failed(r)) break;
            if (r != pa::kOk) platform::SleepMs(2);
        }
        while (!m_endOfData && !m_holder->IsReady()) platform::SleepMs(2);
    }

    // The buffers are queued but the voice is not started; the later resume command does that.
    if ((m_flags & kStreamStartPaused) != 0) {
        SetState(kStreamPaused);
        return pa::kOk;
    }
    if (const Result r = voice->Start(); Failed(r)) {
        {
            COrderedGuard guard(m_positionLock);
            m_position = 0;
            m_samplesPlayed = 0;
            m_level = 0.0f;
        }
        m_output.DestroyOutput();
        m_bufferEnds.reset();
        return r;
    }
    SetState(kStreamPlaying);
    return pa::kOk;
}

Result CVhslXA2Stream::FillBuffer() {
    SStrBufferRecord& record = m_records[m_contextIndex];
    // The ring of records has come round to one that is still in use, so there is no room.
    if (LoadState(record) != kRecordFree) return pa::kFalse;
    // Only this thread changes the loops left, and others read them under the position lock: the
    // submission, which reads from the file, runs outside that lock on a copy.
    std::int32_t loopsLeft = m_loopsLeft;
    const Result r =
        m_holder->Submit(m_output.Voice(), m_buffers[m_writeIndex], kStreamBufferBytes, &record, &loopsLeft);
    if (loopsLeft != m_loopsLeft) {
        COrderedGuard guard(m_positionLock);
        m_loopsLeft = loopsLeft;
    }
    if (r != pa::kOk) return r;
    // The indexes move only after a successful submission, so a repeated attempt uses the same
    // buffer and record.
    m_writeIndex = (m_writeIndex + 1) % kStreamBuffers;
    m_contextIndex = (m_contextIndex + 1) % kStreamBuffers;
    ++m_queued;
    if ((record.end & kBufferIsLast) != 0) m_endOfData = true;
    if ((record.end & kBufferEndsAtLoop) != 0 && m_callback != nullptr) m_callback(kStreamEventLoop, m_state, m_user);
    return pa::kOk;
}

void CVhslXA2Stream::UpdatePosition() {
    pa::VoiceState state;
    if (m_output.Voice() != nullptr) m_output.Voice()->GetState(&state);
    std::uint64_t value = state.samplesPlayed + m_startOffset;
    // The voice counts samples without regard to loops, so the count is folded back into the loop.
    // With length 1000, loop start 200 and 1900 samples, the position is 200 + 1700 % 800 = 300.
    // The last test keeps the divisor above zero.
    if (m_length != 0 && value >= m_length && m_length > m_loopStart) {
        value = m_loopStart + (value - m_loopStart) % (m_length - m_loopStart);
    }
    const float level = m_output.GetStreamLevel();
    COrderedGuard guard(m_positionLock);
    m_position = static_cast<std::uint32_t>(value);
    m_samplesPlayed = state.samplesPlayed;
    m_level = level;
}

bool CVhslXA2Stream::IsEndingCommand() const {
    return m_command.type == kStart || m_command.type == kStop || m_command.type == kEnd;
}

void CVhslXA2Stream::StreamLoop() {
    std::uint32_t pendingFills = 0;
    bool draining = false;
    std::uint64_t lastPlayed = 0;
    // The state must be tested before each wait: a failed pause or resume ends the stream inside
    // RunCommand, which destroys the semaphore used below.
    while (m_state == kStreamPlaying || m_state == kStreamPaused) {
        m_commandLock.Leave();
        platform::WaitAnyResult wake;
        if (draining) {
            // While draining, the command event is looked at only after the time-out. A command
            // that does not end the stream stays unanswered until the drain is over, and its set
            // event would wake a wait at once; two quick readings of the same count would then
            // look like the end of the sound.
            wake = platform::WaitForAny({&*m_bufferEnds}, 50);
            if (wake.result == platform::WaitResult::TimedOut && m_commandEvent.IsSignalled()) {
                wake = {platform::WaitResult::Signalled, 1};
            }
        } else {
            wake = platform::WaitForAny({&*m_bufferEnds, &m_commandEvent}, 10);
        }
        m_commandLock.Enter();
        UpdatePosition();
        if (draining) {
            if (wake.result == platform::WaitResult::Signalled && wake.index == 1 && IsEndingCommand()) {
                (void)m_output.Voice()->Stop();
                EndStream(kStreamStopped);
                return;
            }
            std::uint64_t played = 0;
            {
                COrderedGuard guard(m_positionLock);
                played = m_samplesPlayed;
            }
            // The sound is over when the count stands still between two passes. If it was 48000 at
            // the last buffer's end and reads 48480 now, the loop goes on; a second 48480 ends the
            // stream.
            if (played == lastPlayed) {
                (void)m_output.Voice()->Stop();
                EndStream(kStreamStopped);
                return;
            }
            lastPlayed = played;
            continue;
        }
        // Fills that could not be made when their buffer finished are made up here, on the passes
        // where nothing happened.
        if (wake.result != platform::WaitResult::Signalled) {
            while (pendingFills > 0 && !m_endOfData && FillBuffer() == pa::kOk) --pendingFills;
            continue;
        }
        if (wake.index == 1) {
            // These commands need the stream gone first. Neither the event is reset nor the
            // command answered here, so its sender keeps waiting until CommandLoop has run it.
            if (IsEndingCommand()) {
                (void)m_output.Voice()->Stop();
                (void)m_output.Voice()->FlushSourceBuffers();
                EndStream(kStreamStopped);
                return;  // the command stays for the main loop
            }
            m_commandEvent.Reset();
            m_command.result = RunCommand(m_command);
            m_done.Set();
            continue;
        }
        // A buffer finished: it must be the oldest one queued.
        SStrBufferRecord& oldest = m_records[m_oldest];
        // Buffers finish in the order they were queued, so a signal without a finished oldest
        // record means the bookkeeping no longer matches the voice, and the stream is given up.
        if (m_queued == 0 || LoadState(oldest) != kRecordFinished) {
            (void)m_output.Voice()->Stop();
            (void)m_output.Voice()->FlushSourceBuffers();
            EndStream(kStreamFailed);
            return;
        }
        StoreState(oldest, kRecordFree);
        m_oldest = (m_oldest + 1) % kStreamBuffers;
        --m_queued;
        if (!m_endOfData) {
            if (FillBuffer() != pa::kOk) ++pendingFills;
        } else if (m_queued == 0) {
            std::uint64_t played = 0;
            {
                COrderedGuard guard(m_positionLock);
                played = m_samplesPlayed;
            }
            // With nothing played there is no sound to wait for.
            if (played == 0) {
                EndStream(kStreamStopped);
                return;
            }
            draining = true;
            lastPlayed = played;
        }
    }
}

void CVhslXA2Stream::SetState(std::uint32_t state) {
    const bool changed = state != m_state;
    // Stored before the callback is called, so that State already gives the new value there.
    std::atomic_ref<std::uint32_t>(m_state).store(state);
    if (changed && m_callback != nullptr) m_callback(kStreamEventState, state, m_user);
}

void CVhslXA2Stream::EndStream(std::uint32_t state) {
    SetState(state);
    {
        COrderedGuard guard(m_positionLock);
        m_position = 0;
        m_samplesPlayed = 0;
        m_level = 0.0f;
    }
    // The voice goes before the semaphore and the records, because its callbacks use both.
    m_output.DestroyOutput();
    m_bufferEnds.reset();
    m_queued = 0;
    for (SStrBufferRecord& record : m_records) record = SStrBufferRecord{};
}

// --- what others read --------------------------------------------------------------------------

std::uint32_t CVhslXA2Stream::State() const { return std::atomic_ref<const std::uint32_t>(m_state).load(); }

bool CVhslXA2Stream::IsLooping() const {
    COrderedGuard guard(const_cast<COrderedLock&>(m_positionLock));
    // Any count but zero is looping, so a negative one is too.
    return m_looping && m_loopsLeft != 0;
}

std::uint32_t CVhslXA2Stream::GetPosition(SStreamPosition* out) {
    COrderedGuard guard(m_positionLock);
    if (out != nullptr) {
        out->loopsLeft = m_loopsLeft;
        // The position is given in ten-thousandths of the length: sample 24000 of 96000 is 2500.
        // The product needs 64 bits, as 32 would overflow from sample 429497 on.
        out->position = m_length == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{m_position} * 10000 / m_length);
        out->samplesPlayed = m_samplesPlayed;
        out->level = m_level;
    }
    return State();
}

void CVhslXA2Stream::GetPositionPair(std::uint32_t* position, std::uint64_t* played) {
    // Both values are read under one lock, so they come from the same update. The position here is
    // in samples, unlike that of GetPosition.
    COrderedGuard guard(m_positionLock);
    if (position != nullptr) *position = m_position;
    if (played != nullptr) *played = m_samplesPlayed;
}

}  // namespace vhsl
