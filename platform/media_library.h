// The system's media libraries (codecs, containers, picture scaling and sound resampling), opened
// at their first use rather than at start-up: they and the hundred libraries they bring with them
// are mapped only into a program that writes, plays or decodes a film or an xWMA sound, and a
// program that never does starts without them.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform {

// Every function the platform calls, by the library that holds it.
#define ZOREL_MEDIA_FUNCTIONS(X)                                                                      \
    X(avutil, av_channel_layout_copy)                                                                 \
    X(avutil, av_channel_layout_default)                                                              \
    X(avutil, av_frame_alloc)                                                                         \
    X(avutil, av_frame_free)                                                                          \
    X(avutil, av_frame_get_buffer)                                                                    \
    X(avutil, av_frame_make_writable)                                                                 \
    X(avutil, av_frame_unref)                                                                         \
    X(avutil, av_log_set_level)                                                                       \
    X(avutil, av_mallocz)                                                                             \
    X(avutil, av_rescale_q)                                                                           \
    X(avcodec, av_packet_alloc)                                                                       \
    X(avcodec, av_packet_free)                                                                        \
    X(avcodec, av_packet_rescale_ts)                                                                  \
    X(avcodec, av_packet_unref)                                                                       \
    X(avcodec, avcodec_alloc_context3)                                                                \
    X(avcodec, avcodec_find_decoder)                                                                  \
    X(avcodec, avcodec_find_encoder)                                                                  \
    X(avcodec, avcodec_free_context)                                                                  \
    X(avcodec, avcodec_open2)                                                                         \
    X(avcodec, avcodec_parameters_from_context)                                                       \
    X(avcodec, avcodec_parameters_to_context)                                                         \
    X(avcodec, avcodec_receive_frame)                                                                 \
    X(avcodec, avcodec_receive_packet)                                                                \
    X(avcodec, avcodec_send_frame)                                                                    \
    X(avcodec, avcodec_send_packet)                                                                   \
    X(avformat, av_find_best_stream)                                                                  \
    X(avformat, av_interleaved_write_frame)                                                           \
    X(avformat, av_read_frame)                                                                        \
    X(avformat, av_write_trailer)                                                                     \
    X(avformat, avformat_alloc_output_context2)                                                       \
    X(avformat, avformat_close_input)                                                                 \
    X(avformat, avformat_find_stream_info)                                                            \
    X(avformat, avformat_free_context)                                                                \
    X(avformat, avformat_new_stream)                                                                  \
    X(avformat, avformat_open_input)                                                                  \
    X(avformat, avformat_write_header)                                                                \
    X(avformat, avio_closep)                                                                          \
    X(avformat, avio_open)                                                                            \
    X(swresample, swr_alloc_set_opts2)                                                                \
    X(swresample, swr_convert)                                                                        \
    X(swresample, swr_free)                                                                           \
    X(swresample, swr_get_out_samples)                                                                \
    X(swresample, swr_init)                                                                           \
    X(swscale, sws_freeContext)                                                                       \
    X(swscale, sws_getContext)                                                                        \
    X(swscale, sws_scale)

struct MediaLibrary {
#define ZOREL_MEDIA_POINTER(library, name) decltype(&::name) name = nullptr;
    ZOREL_MEDIA_FUNCTIONS(ZOREL_MEDIA_POINTER)
#undef ZOREL_MEDIA_POINTER
};

// The libraries, opened by the first call from any thread; null (and the reason on standard error,
// once) when one of them or one of its functions is missing. The libraries stay open to the end.
[[nodiscard]] const MediaLibrary* OpenMediaLibrary();

// The opened libraries; only after OpenMediaLibrary() has answered non-null.
[[nodiscard]] const MediaLibrary& Media();

}  // namespace platform
