<?php
// A small page controller: every token kind of the language appears below.
include 'config.inc';

class Guestbook extends Page
{
    var $entries = array();

    function Guestbook($file)
    {
        $this->file = $file;
        $lines = @file($file);    /* @ silences the warning */
        if (!$lines) return false;
        foreach ($lines as $n => $line) {
            $this->entries[$n] = trim($line);
        }
        return TRUE;
    }

    function show($limit = 10)
    {
        $count = 0;
        while (list(, $entry) = each($this->entries)) {
            if (++$count > $limit) break;
            echo "<li>" . htmlspecialchars($entry) . "</li>\n";
        }
        $naïve = \strlen('café'); # backslash and high bytes are no PHP words
    }
}
?>
