<?php
// A small guest book: shows the latest entries and takes a new one.
require_once 'config.php';

$db = new PDO($dsn, $user, $password);
if ($_SERVER['REQUEST_METHOD'] === 'POST' && trim($_POST['message'] ?? '') !== '') {
    $add = $db->prepare('INSERT INTO entries (name, message) VALUES (?, ?)');
    $add->execute([$_POST['name'], $_POST['message']]);
}
$entries = $db->query('SELECT name, message, posted FROM entries ORDER BY posted DESC LIMIT 20');
?>
<!DOCTYPE html>
<html lang="en">
<head>
  <title>Guest book</title>
  <style type="text/css">
    body { font-family: sans-serif; margin: 2em; }
    .entry { border-bottom: 1px solid #ccc; padding: 0.5em 0; }
  </style>
  <script type="text/javascript">
    function checkForm(form) {
      if (form.message.value.length > 500) {
        alert("Please keep it under 500 characters.");
        return false;
      }
      return true;
    }
  </script>
</head>
<body>
  <h1>Guest book</h1>
  <?php foreach ($entries as $entry): ?>
    <div class="entry">
      <b><?= htmlspecialchars($entry['name']) ?></b>, <?= $entry['posted'] ?>
      <p><?= nl2br(htmlspecialchars($entry['message'])) ?></p>
    </div>
  <?php endforeach; ?>
  <form method="post" onsubmit="return checkForm(this);">
    <input name="name" placeholder="Your name">
    <textarea name="message" rows="4"></textarea>
    <button type="submit">Sign</button>
  </form>
</body>
</html>
